# Qt's translation tools: lupdate gathers the programs' texts into the .ts
# files of res/translations/, lrelease compiles them into the .qm files that
# are embedded in the programs. They run on the build machine, so a cross
# build uses the host's (QT_HOST_PATH), whose Qt has them; a native build
# takes them from the Qt6LinguistTools package (Debian's qt6-l10n-tools and
# qt6-tools-dev).
if(CMAKE_CROSSCOMPILING)
  find_program(VELTRIN_LRELEASE NAMES lrelease-qt6 lrelease
    HINTS ${QT_HOST_PATH}/lib/qt6/bin ${QT_HOST_PATH}/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  find_program(VELTRIN_LUPDATE NAMES lupdate-qt6 lupdate
    HINTS ${QT_HOST_PATH}/lib/qt6/bin ${QT_HOST_PATH}/bin NO_CMAKE_FIND_ROOT_PATH)
else()
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  get_target_property(VELTRIN_LRELEASE Qt6::lrelease IMPORTED_LOCATION)
  get_target_property(VELTRIN_LUPDATE Qt6::lupdate IMPORTED_LOCATION)
endif()

# The folders whose sources hold the windows' texts.
set(VELTRIN_TRANSLATED_FOLDERS res picture ui editor font fontwindow app)

# veltrin_add_lupdate_target(<ts files...>): the `lupdate` target brings
# every .ts file up to date with the sources. Locations are left out, so
# that a change of code that moves a text does not change the .ts.
function(veltrin_add_lupdate_target)
  if(NOT VELTRIN_LUPDATE)
    return()
  endif()
  set(folders)
  foreach(folder IN LISTS VELTRIN_TRANSLATED_FOLDERS)
    list(APPEND folders ${PROJECT_SOURCE_DIR}/${folder})
  endforeach()
  add_custom_target(lupdate
    COMMAND ${VELTRIN_LUPDATE} -I ${PROJECT_SOURCE_DIR} -locations none -no-obsolete -extensions cpp,h ${folders} -ts ${ARGN}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Bringing the translations up to date with the sources"
    VERBATIM)
endfunction()

# veltrin_compile_translations(<out-var> <ts files...>): a .qm file in the
# build folder for each .ts file, made by lrelease when the .ts changes.
function(veltrin_compile_translations out)
  set(qm_files)
  foreach(ts IN LISTS ARGN)
    get_filename_component(base ${ts} NAME_WE)
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/translations/${base}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/translations
      COMMAND ${VELTRIN_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts}
      COMMENT "Compiling the translation ${base}"
      VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  set(${out} ${qm_files} PARENT_SCOPE)
endfunction()
