# veltrin_install_man_page(<page.1.in>): configures the man page with the
# release's date and version (VELTRIN_RELEASE_DATE, PROJECT_VERSION),
# compresses it with gzip -9n (no name or time stamp inside, so that the same
# sources give the same bytes) and installs <page>.1.gz into man1. The
# configured, uncompressed page stays in the build tree for `man -l`.
function(veltrin_install_man_page source)
  get_filename_component(page "${source}" NAME)
  string(REGEX REPLACE "\\.in$" "" page "${page}")
  set(configured "${CMAKE_CURRENT_BINARY_DIR}/${page}")
  configure_file("${source}" "${configured}" @ONLY)
  add_custom_command(OUTPUT "${configured}.gz"
    COMMAND gzip -9 -n -k -f "${configured}"
    DEPENDS "${configured}"
    COMMENT "Compressing the man page ${page}"
    VERBATIM)
  add_custom_target(man_${page} ALL DEPENDS "${configured}.gz")
  include(GNUInstallDirs)
  install(FILES "${configured}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
