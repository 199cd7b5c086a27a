# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package as `make package` does, into a scratch folder; checks it with lintian
# (where lintian is installed: no error may remain) and unpacks it into a scratch root, where the
# programs must answer and the copyright file, change log and manual pages must stand.
# Run with -DBUILD_DIR=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_CPACK_COMMAND}" -G DEB -B "${WORK}" --config "${BUILD_DIR}/CPackConfig.cmake"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB deb "${WORK}/dotwerk_*.deb")
if(NOT rc EQUAL 0 OR NOT deb)
  message(FATAL_ERROR "cpack made no package: ${rc}\n${out}")
endif()

find_program(LINTIAN lintian)
if(LINTIAN)
  execute_process(COMMAND "${LINTIAN}" --fail-on error --no-tag-display-limit "${deb}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lintian finds errors in the package:\n${out}")
  endif()
  message(STATUS "lintian: no errors${out}")
else()
  message(STATUS "lintian is not installed: the package is not checked against Debian's policy")
endif()

set(root "${WORK}/root")
execute_process(COMMAND dpkg-deb -x "${deb}" "${root}" RESULT_VARIABLE rc ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb could not unpack the package: ${out}")
endif()
foreach(file usr/bin/dotwerk usr/bin/dotwerk-cli
             usr/share/doc/dotwerk/copyright usr/share/doc/dotwerk/changelog.gz
             usr/share/man/man1/dotwerk.1.gz usr/share/man/man1/dotwerk-cli.1.gz
             usr/share/applications/org.dotwerk.Dotwerk.desktop usr/share/metainfo/org.dotwerk.Dotwerk.metainfo.xml)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "not in the package: /${file}")
  endif()
endforeach()
file(READ "${root}/usr/share/doc/dotwerk/copyright" copyright)
if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
   OR NOT copyright MATCHES "\nLicense: GPL-3\\+\n")
  message(FATAL_ERROR "the copyright file is not Debian's machine-readable form with GPL-3+:\n${copyright}")
endif()

# The unpacked programs run from the scratch root, the desktop program without a display.
execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${root}/usr/bin/dotwerk" --version
                RESULT_VARIABLE rc OUTPUT_VARIABLE version ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^dotwerk ver\\.")
  message(FATAL_ERROR "the packaged dotwerk --version: ${rc}\n${version}${err}")
endif()
# The command-line program runs from there too, with a font command (FreeType and fontconfig found).
execute_process(COMMAND "${root}/usr/bin/dotwerk-cli" font --help
                RESULT_VARIABLE rc OUTPUT_VARIABLE help ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT help MATCHES "Usage: dotwerk-cli font")
  message(FATAL_ERROR "the packaged dotwerk-cli font --help: ${rc}\n${err}")
endif()

# Its dependencies can be met from the archive (apt only simulates the install).
find_program(APT_GET apt-get)
if(APT_GET)
  execute_process(COMMAND "${APT_GET}" install --simulate --no-install-recommends "${deb}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "apt cannot install the package:\n${out}${err}")
  endif()
endif()
message(STATUS "the package passes and unpacks: ${deb}")
