# SPDX-License-Identifier: GPL-3.0-or-later
# The windows' translations: each resources/translations/dotwerk_<language>.ts becomes a .qm file that
# the program carries in its resources (":/translations/dotwerk_<language>.qm"). The .ts files are kept
# in the tree; `make translations` brings them up to date with the texts of the sources (lupdate).
find_program(DOTWERK_LRELEASE NAMES lrelease lrelease-qt6 PATHS /usr/lib/qt6/bin NO_DEFAULT_PATH)
find_program(DOTWERK_LRELEASE NAMES lrelease lrelease-qt6)
if(NOT DOTWERK_LRELEASE)
  message(FATAL_ERROR "lrelease (Debian package qt6-l10n-tools) is missing: scripts/install-deps.sh build installs it")
endif()

function(dotwerk_add_translations target)
  file(GLOB ts_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/translations/dotwerk_*.ts)
  set(qm_files)
  foreach(ts ${ts_files})
    get_filename_component(name ${ts} NAME_WE)
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/translations/${name}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/translations
      COMMAND ${DOTWERK_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  qt_add_resources(${target} dotwerk_translations PREFIX /translations
    BASE ${CMAKE_CURRENT_BINARY_DIR}/translations FILES ${qm_files})
endfunction()
