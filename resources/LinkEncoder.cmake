# Run at build time: links the bundle's "lame" to the system's MP3 encoder
# program, or removes the link when there is none, so that the application
# finds the encoder exactly when it can run.
#   cmake -DENCODER=<path or empty> -DLINK=<bundle>/Contents/Resources/lame -P LinkEncoder.cmake
if(ENCODER AND EXISTS "${ENCODER}")
  get_filename_component(link_folder "${LINK}" DIRECTORY)
  file(MAKE_DIRECTORY "${link_folder}")
  file(CREATE_LINK "${ENCODER}" "${LINK}" SYMBOLIC)
else()
  file(REMOVE "${LINK}")
endif()
