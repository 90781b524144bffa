# Fails when a source below the windows asks or tells the user itself: a
# call of a dialog operation (ShowMessage, AskMessage, the file dialogs,
# TellWriteFailed) in a library that has no window. Such a library returns
# what went wrong, or reports it through an interface its window sets.
#   cmake -DROOT=<source folder> -DSOURCES_FILE=<sources, one a line>
#         [-DALLOWED=<sources exempt, relative to ROOT, comma-separated>] -P check_dialogs.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${SOURCES_FILE} sources)
string(REPLACE "," ";" allowed "${ALLOWED}")
set(faults)
set(call "(^|[^A-Za-z0-9_])(ShowMessage|AskMessage|SaveFileDialog|OpenFileDialog|TellWriteFailed)[ \t]*\\(")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH shown ${ROOT} ${source})
  if(NOT source MATCHES "\\.cpp$" OR shown IN_LIST allowed)
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "${call}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*//")
      string(STRIP "${line}" line)
      string(REPLACE ";" "," line "${line}")
      list(APPEND faults "  ${shown}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "sources below the windows ask or tell the user themselves:\n${text}\n")
endif()
