# The program is built as one static library per layer, each listed by the
# folder that holds its sources and linked explicitly to the layers below it:
#
#   runtime -> pictures, data, journal -> the windowless draws (wheel, grid,
#           roster), each with what it records and how the check replays it
#           -> records (the record check), kit, update, list tools, settings
#              pages and draw windows -> app
#
# phones (check-in from the guests' phones) sits on data, beside journal; the
# list tools' check-in window links it. bundle (the event in one file) sits
# on the number and name draw, whose event it carries.
#
# platform holds the real services behind runtime's interfaces (dialogs,
# sound, clock, HTTP, shell, desktop). Only the program links it, whole, so
# that it puts them in place before main; nothing includes its header.
#
# A source may include only the headers of its own library and of the
# libraries it links, directly or through them. Every library checks its
# includes as part of the build (cmake/check_includes.cmake), so an include
# of a higher layer stops the build with the file and the header named.

set(XL_LAYER_FOLDERS runtime platform pictures data phones journal kit update wheel grid roster records bundle standby lists app)

# xl_add_layer(<name> SOURCES <files relative to this folder>...
#              [PUBLIC <libraries>...] [PRIVATE <libraries>...]
#              [GENERATED <generated sources>...])
function(xl_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC;PRIVATE;GENERATED")
  set(sources)
  foreach(file IN LISTS arg_SOURCES)
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_library(${name} STATIC ${sources} ${arg_GENERATED})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  set(layers)
  foreach(lib IN LISTS arg_PUBLIC arg_PRIVATE)
    if(lib MATCHES "^xl_")
      list(APPEND layers ${lib})
    endif()
  endforeach()
  set_property(TARGET ${name} PROPERTY XL_LAYER_SOURCES ${sources})
  set_property(TARGET ${name} PROPERTY XL_LAYER_LINKS ${layers})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET ${name} PROPERTY XL_LAYER_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY XL_LAYERS ${name})
endfunction()

# The headers a layer may include: its own and those of every layer it
# links, directly or through another.
function(xl_layer_allowed_headers name out)
  set(pending ${name})
  set(seen)
  set(headers)
  while(pending)
    list(POP_FRONT pending layer)
    if(layer IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${layer})
    get_property(sources TARGET ${layer} PROPERTY XL_LAYER_SOURCES)
    foreach(file IN LISTS sources)
      if(file MATCHES "\\.h$")
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
        list(APPEND headers ${relative})
      endif()
    endforeach()
    get_property(links TARGET ${layer} PROPERTY XL_LAYER_LINKS)
    list(APPEND pending ${links})
  endwhile()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# Run once every folder has added its layers.
function(xl_check_layer_includes)
  set(dir ${CMAKE_BINARY_DIR}/layers)
  set(known)
  foreach(folder IN LISTS XL_LAYER_FOLDERS)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND known ${headers})
  endforeach()
  list(JOIN known "\n" text)
  file(CONFIGURE OUTPUT ${dir}/project.headers CONTENT "${text}\n" @ONLY)
  get_property(layers GLOBAL PROPERTY XL_LAYERS)
  foreach(layer IN LISTS layers)
    xl_layer_allowed_headers(${layer} allowed)
    list(JOIN allowed "\n" text)
    file(CONFIGURE OUTPUT ${dir}/${layer}.allowed CONTENT "${text}\n" @ONLY)
    get_property(sources TARGET ${layer} PROPERTY XL_LAYER_SOURCES)
    list(JOIN sources "\n" text)
    file(CONFIGURE OUTPUT ${dir}/${layer}.sources CONTENT "${text}\n" @ONLY)
    add_custom_command(
      OUTPUT ${dir}/${layer}.checked
      COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DROOT=${PROJECT_SOURCE_DIR}
              -DSOURCES_FILE=${dir}/${layer}.sources -DALLOWED_FILE=${dir}/${layer}.allowed
              -DKNOWN_FILE=${dir}/project.headers -DSTAMP=${dir}/${layer}.checked
              -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
      DEPENDS ${sources} ${dir}/${layer}.allowed ${dir}/${layer}.sources ${dir}/project.headers
              ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
      COMMENT "Checking the includes of ${layer}"
      VERBATIM)
    add_custom_target(${layer}_includes DEPENDS ${dir}/${layer}.checked)
    add_dependencies(${layer} ${layer}_includes)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL xl_check_layer_includes)
