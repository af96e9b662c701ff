# The Debian package's own files. The documentation every Debian package
# carries in /usr/share/doc/<package>: the copyright file (machine-readable
# format) and the package's changelog, whose one entry is this release,
# dated VELTRIN_RELEASE_DATE. The version
# has no Debian revision, so the package is a native one and its changelog
# is changelog.gz.
#
# Uses VELTRIN_RELEASE_DATE (YYYY-MM-DD), PROJECT_VERSION, and
# VELTRIN_PACKAGE_MAINTAINER (name <address>).
include(GNUInstallDirs)

if(NOT VELTRIN_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "VELTRIN_RELEASE_DATE must be YYYY-MM-DD, not \"${VELTRIN_RELEASE_DATE}\"")
endif()
math(EXPR _year "${CMAKE_MATCH_1}")
math(EXPR _month "${CMAKE_MATCH_2}")
math(EXPR _day "${CMAKE_MATCH_3}")

# The day of the week (0 is Sunday) by Sakamoto's method, for the changelog's
# RFC 2822 date.
set(_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR _index "${_month} - 1")
list(GET _offsets ${_index} _offset)
set(_y ${_year})
if(_month LESS 3)
  math(EXPR _y "${_y} - 1")
endif()
math(EXPR _weekday "(${_y} + ${_y} / 4 - ${_y} / 100 + ${_y} / 400 + ${_offset} + ${_day}) % 7")
set(_weekdays Sun Mon Tue Wed Thu Fri Sat)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _weekdays ${_weekday} _weekday_name)
list(GET _months ${_index} _month_name)
string(SUBSTRING "${VELTRIN_RELEASE_DATE}" 8 2 _day_digits)
set(VELTRIN_RELEASE_DATE_RFC2822 "${_weekday_name}, ${_day_digits} ${_month_name} ${_year} 12:00:00 +0000")

set(_doc "${CMAKE_BINARY_DIR}/debian-doc")
configure_file("${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in" "${_doc}/changelog" @ONLY)
add_custom_command(OUTPUT "${_doc}/changelog.gz"
  COMMAND gzip -9 -n -k -f "${_doc}/changelog"
  DEPENDS "${_doc}/changelog"
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS "${_doc}/changelog.gz")

install(FILES "${PROJECT_SOURCE_DIR}/cmake/debian/copyright" "${_doc}/changelog.gz"
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/veltrin)

# A stripped install (CPack's CPACK_STRIP_FILES, cmake --install --strip)
# also drops the compilers' .comment section from the programs, as Debian's
# own package builds do.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program Veltrin veltrin-data)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
          RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
          message(FATAL_ERROR \"strip --remove-section=.comment failed on \${program}\")
        endif()
      endforeach()
    endif()
  ")
endif()
