# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks what a desktop needs: the programs, the desktop
# entry and the metainfo (validated where the validators are installed), the icons and the manual
# pages, which must name every option that the command line's help texts list.
# Run with -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
    bin/dotwerk
    bin/dotwerk-cli
    share/applications/org.dotwerk.Dotwerk.desktop
    share/metainfo/org.dotwerk.Dotwerk.metainfo.xml
    share/icons/hicolor/scalable/apps/dotwerk.svg
    share/man/man1/dotwerk.1.gz
    share/man/man1/dotwerk-cli.1.gz
    share/doc/dotwerk/copyright
    share/doc/dotwerk/changelog.gz)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/dotwerk.png)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

set(cli "${PREFIX}/bin/dotwerk-cli")
execute_process(COMMAND "${cli}" --version RESULT_VARIABLE rc OUTPUT_VARIABLE version)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed dotwerk-cli does not run: ${rc}")
endif()
# A font drawn by the installed program, which needs nothing beside it.
execute_process(COMMAND "${cli}" font --font "DejaVu Sans" --range 1 RESULT_VARIABLE rc OUTPUT_VARIABLE font_out
                ERROR_VARIABLE font_err)
if(NOT rc EQUAL 0 OR NOT font_out MATCHES "FONT_INFO")
  message(FATAL_ERROR "the installed dotwerk-cli draws no font: ${rc}\n${font_err}")
endif()

file(READ "${PREFIX}/share/applications/org.dotwerk.Dotwerk.desktop" desktop)
if(NOT desktop MATCHES "\nExec=dotwerk %F\n" OR NOT desktop MATCHES "\nIcon=dotwerk\n"
   OR NOT desktop MATCHES "\nCategories=Development.Electronics.\n")
  message(FATAL_ERROR "the desktop entry lacks its command, icon or categories:\n${desktop}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/share/applications/org.dotwerk.Dotwerk.desktop"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
else()
  message(STATUS "desktop-file-validate is not installed: the desktop entry is not validated")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${PREFIX}/share/metainfo/org.dotwerk.Dotwerk.metainfo.xml"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${out}")
  endif()
else()
  message(STATUS "appstreamcli is not installed: the metainfo is not validated")
endif()

# Every command and every option of the help texts stands in the manual page.
execute_process(COMMAND gzip -dc "${PREFIX}/share/man/man1/dotwerk-cli.1.gz" OUTPUT_VARIABLE manual)
string(REPLACE "\\-" "-" manual "${manual}")
execute_process(COMMAND "${cli}" --help OUTPUT_VARIABLE help)
string(REGEX MATCHALL "\n  [a-z][a-z-]+  " commands "${help}")
list(LENGTH commands count)
if(count LESS 6)
  message(FATAL_ERROR "no commands found in dotwerk-cli --help:\n${help}")
endif()
set(missing "")
foreach(entry IN LISTS commands)
  string(STRIP "${entry}" command)
  if(NOT manual MATCHES "\n\\.SH ${command}\n" AND NOT manual MATCHES "\n\\.B ${command}\n")
    list(APPEND missing "command ${command}")
  endif()
  execute_process(COMMAND "${cli}" ${command} --help OUTPUT_VARIABLE text ERROR_VARIABLE text)
  string(APPEND help "${text}")
endforeach()
string(REGEX MATCHALL "--[a-z][a-z0-9-]*" options "${help}")
list(REMOVE_DUPLICATES options)
foreach(option IN LISTS options)
  string(FIND "${manual}" "${option}" at)
  if(at EQUAL -1)
    list(APPEND missing "option ${option}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the manual page of dotwerk-cli lacks: ${missing}")
endif()
message(STATUS "installed and checked in ${PREFIX}")
