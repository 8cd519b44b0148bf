# The programs are laid out in application bundles inside the build tree, so
# that every path derived from the running executable (resources, the updater
# programs) works the same way as in the installed product:
#
#   Tumbra.app/Contents/MacOS/Tumbra
#   Tumbra.app/Contents/Resources/...
#   Tumbra.app/Contents/Resources/Norb Software Update.app/Contents/MacOS/Norb Software Update
#   Tumbra.app/Contents/Resources/Norb Software Update.app/Contents/Resources/
#       norbsoftwareupdate.app/Contents/MacOS/norbsoftwareupdate

set(TUMBRA_BUNDLE_DIR "${PROJECT_BINARY_DIR}/Tumbra.app")
set(TUMBRA_UPDATER_WINDOW_BUNDLE_DIR "${TUMBRA_BUNDLE_DIR}/Contents/Resources/Norb Software Update.app")
set(TUMBRA_UPDATER_CHECKER_BUNDLE_DIR
    "${TUMBRA_UPDATER_WINDOW_BUNDLE_DIR}/Contents/Resources/norbsoftwareupdate.app")

# tumbra_place_in_bundle(<target> <bundle dir> <executable name>)
function(tumbra_place_in_bundle target bundle_dir executable_name)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${executable_name}"
    RUNTIME_OUTPUT_DIRECTORY "${bundle_dir}/Contents/MacOS")
endfunction()

# tumbra_bundle_resources(<name> <source dir> <bundle dir>)
# Copies a folder of resources into the bundle's Contents/Resources at build time.
function(tumbra_bundle_resources name source_dir bundle_dir)
  file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS "${source_dir}/*")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle_dir}/Contents/Resources"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${source_dir}" "${bundle_dir}/Contents/Resources"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${resource_files}
    COMMENT "Copying ${name} resources into the bundle"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS "${stamp}")
endfunction()
