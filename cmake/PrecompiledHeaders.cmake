# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers: the Qt, QScintilla and GoogleTest headers take about half of the compile
# time of a window or test source (docs/benchmarks.md); each target below parses them once.
# Included after all targets exist. Every source of such a target also sees these headers, so a
# missing #include shows only in a build with -DDOTWERK_PRECOMPILED_HEADERS=OFF.
option(DOTWERK_PRECOMPILED_HEADERS "Precompile the Qt, QScintilla and GoogleTest headers" ON)
if(NOT DOTWERK_PRECOMPILED_HEADERS)
  return()
endif()

function(dotwerk_precompile target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  # ccache caches a source built with a precompiled header only with this sloppiness; without it
  # every such source would be compiled afresh on each build.
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(launcher MATCHES "ccache" AND NOT launcher MATCHES "SLOPPINESS")
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
                 env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${launcher})
  endif()
endfunction()

set(DOTWERK_PCH_STD <algorithm> <filesystem> <functional> <memory> <optional> <string> <vector>)
set(DOTWERK_PCH_QT
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFileInfo> <QGroupBox> <QHBoxLayout> <QImage>
    <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPlainTextEdit> <QPointer> <QPushButton> <QRadioButton>
    <QScrollArea> <QString> <QTimer> <QVBoxLayout> <QWidget> <Qsci/qsciscintilla.h>)

dotwerk_precompile(dotwerk_ui ${DOTWERK_PCH_STD} ${DOTWERK_PCH_QT})
foreach(tests dotwerk_core_tests dotwerk_platform_tests dotwerk_cli_tests dotwerk_firmware_tests)
  if(TARGET ${tests})
    dotwerk_precompile(${tests} <gtest/gtest.h> ${DOTWERK_PCH_STD})
  endif()
endforeach()
if(TARGET dotwerk_ui_tests)
  dotwerk_precompile(dotwerk_ui_tests <gtest/gtest.h> <QTest> ${DOTWERK_PCH_STD} ${DOTWERK_PCH_QT})
endif()
