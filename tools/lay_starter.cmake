# Copies the starter data tree SRC into DST without ever replacing a file
# that is already there: a user's prize lists, settings and pictures win.
file(GLOB_RECURSE starter_files RELATIVE "${SRC}" "${SRC}/*")
foreach(rel IN LISTS starter_files)
  if(NOT EXISTS "${DST}/${rel}")
    get_filename_component(dir "${DST}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY "${SRC}/${rel}" DESTINATION "${dir}")
  endif()
endforeach()
