# Fails when a source of one library includes a program header that is
# neither its library's own nor one of a library it links (see layers.cmake).
#   cmake -DLAYER=<library> -DROOT=<source folder> -DSOURCES_FILE=<sources, one a line>
#         -DALLOWED_FILE=<headers it may include> -DKNOWN_FILE=<every program header>
#         [-DSTAMP=<file touched when all is well>] -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${SOURCES_FILE} sources)
file(STRINGS ${ALLOWED_FILE} allowed)
file(STRINGS ${KNOWN_FILE} known)
set(faults)
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(header IN_LIST known AND NOT header IN_LIST allowed)
      file(RELATIVE_PATH shown ${ROOT} ${source})
      list(APPEND faults "  ${shown} includes \"${header}\"")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${LAYER} includes headers of a layer it does not link "
                      "(a higher layer, or one beside it):\n${text}\n")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
