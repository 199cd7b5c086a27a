// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Paths.h"
#include "ui/mono/GraphicsFrame.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace dotwerk::test {

// The graphics frame inside a tab page, as the main window holds it, opened with a stored size.
struct GraphicsTabPage {
    std::unique_ptr<QWidget> page;
    GraphicsFrame* frame = nullptr;

    void open(const char* kw = "32", const char* kh = "24") {
        appSettings().writeText("kw", kw);
        appSettings().writeText("kh", kh);
        page = std::make_unique<QWidget>();
        page->resize(1100, 700);
        auto* layout = new QVBoxLayout(page.get());
        frame = new GraphicsFrame(page.get());
        layout->addWidget(frame);
        frame->initialise();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    template <typename T> T* child(const char* name) const {
        auto* w = frame->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace dotwerk::test
