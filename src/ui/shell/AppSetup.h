// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace dotwerk {

// The application's name and start font, set once before the first window is made.
void configureApplication();

} // namespace dotwerk
