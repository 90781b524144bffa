# The tests of a layer lie beside it: <folder>/tests/test_*.cpp, each one Qt
# Test program run by CTest as <folder>_<name>. A test kept under the name of
# another area lies one folder deeper, <folder>/tests/<area>/test_*.cpp, and
# runs as <area>_<name>. Helper programs the tests start are
# <folder>/tests/[<area>/]helper_*.cpp.
#
# A test links only the libraries whose headers it includes (directly or
# through a support header of tests/support/), with what those link; one that
# includes the main program's own headers (app/) links the whole program. It
# must lie in the folder of the highest library it includes (the last one in
# XL_LAYER_FOLDERS among those no other included library links), so that
# where a test lies shows what it is built on; configuring stops and names
# the folder otherwise.

# The libraries below a layer, itself included.
function(xl_layer_closure layer out)
  set(pending ${layer})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_property(links TARGET ${current} PROPERTY XL_LAYER_LINKS)
    list(APPEND pending ${links})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Records, for each program header, the library it belongs to.
function(xl_index_layer_headers)
  get_property(layers GLOBAL PROPERTY XL_LAYERS)
  foreach(layer IN LISTS layers)
    get_property(sources TARGET ${layer} PROPERTY XL_LAYER_SOURCES)
    foreach(file IN LISTS sources)
      if(file MATCHES "\\.h$")
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
        set_property(GLOBAL PROPERTY "XL_HEADER_LAYER:${relative}" ${layer})
      endif()
    endforeach()
  endforeach()
endfunction()

# The program headers a source includes, following the support headers
# (found in support_root) into theirs.
function(xl_source_includes source support_root out)
  set(pending ${source})
  set(seen)
  set(headers)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    file(STRINGS ${current} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
      list(APPEND headers ${header})
      if(EXISTS ${support_root}/${header})
        list(APPEND pending ${support_root}/${header})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES headers)
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# For one test, helper or support source: the libraries it includes
# (out_links), the layers they stand for (out_layers: a support library for
# those it links) and the folder it belongs in (out_folder, app for the
# whole program).
function(xl_test_layers source support_root out_links out_layers out_folder)
  xl_source_includes(${source} ${support_root} headers)
  set(used)
  foreach(header IN LISTS headers)
    get_property(layer GLOBAL PROPERTY "XL_HEADER_LAYER:${header}")
    # (A support source's own library, not made yet, is left out.)
    if(layer AND TARGET ${layer})
      list(APPEND used ${layer})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES used)
  # The support libraries stand, for the placement, for the layers they link.
  set(placed)
  foreach(layer IN LISTS used)
    get_property(support TARGET ${layer} PROPERTY XL_TEST_SUPPORT)
    if(support)
      get_property(links TARGET ${layer} PROPERTY XL_LAYER_LINKS)
      list(APPEND placed ${links})
    else()
      list(APPEND placed ${layer})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES placed)
  set(below)
  foreach(layer IN LISTS placed)
    xl_layer_closure(${layer} closure)
    list(REMOVE_ITEM closure ${layer})
    list(APPEND below ${closure})
  endforeach()
  set(folder)
  set(rank -1)
  foreach(layer IN LISTS placed)
    if(layer IN_LIST below)
      continue()
    endif()
    get_property(layer_folder TARGET ${layer} PROPERTY XL_LAYER_FOLDER)
    list(FIND XL_LAYER_FOLDERS ${layer_folder} index)
    if(index GREATER rank)
      set(rank ${index})
      set(folder ${layer_folder})
    endif()
  endforeach()
  set(${out_links} ${used} PARENT_SCOPE)
  set(${out_layers} ${placed} PARENT_SCOPE)
  set(${out_folder} ${folder} PARENT_SCOPE)
endfunction()
