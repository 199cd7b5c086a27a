/* SPDX-License-Identifier: MIT */
/* What the example shows; the same code draws on the device and, in the tests, on the PC. */
#ifndef DEMO_H
#define DEMO_H

#include "dotwerk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Draws the screen (or the part of it the framebuffer holds). */
void demo_draw(dw_fb *fb);

#ifdef __cplusplus
}
#endif

#endif
