# Built-in pictures, starter data and starter sounds (included by
# tools/CMakeLists.txt, which defines `gen` and `generated_sources`).
#
#   xl_artgen   paints every picture of pictures/builtin.h into ${gen}/builtin/,
#               writes ${gen}/builtin.qrc and the marker ${gen}/builtin_resources.h,
#               lays the starter data (prize pictures, lists, INI files) in
#               ${gen}/starter/ and paints the program's icon into ${gen}/icons/
#   rcc         compiles builtin.qrc into ${gen}/qrc_builtin.cpp (into xl_builtin)
#   make_sounds.sh  synthesises ${gen}/starter/Music/ with sox and lame
#   xl_starter  copies ${gen}/starter beside the program, never replacing a file
#
# Everything is a custom command with its outputs and inputs, so nothing is
# made again while nothing changed.

find_package(Qt6 REQUIRED COMPONENTS Gui Svg)

set(artgen_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/artgen.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/artgen/art.h
  ${CMAKE_CURRENT_SOURCE_DIR}/artgen/paint.h
  ${CMAKE_CURRENT_SOURCE_DIR}/artgen/paint.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/artgen/wheel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/artgen/backdrops.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/artgen/ui.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/artgen/icon.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/artgen/prizes.cpp)
add_executable(xl_artgen ${artgen_sources})
target_include_directories(xl_artgen PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(xl_artgen PRIVATE Qt6::Gui Qt6::Svg)
target_compile_options(xl_artgen PRIVATE -Wall -Wextra)
set_target_properties(xl_artgen PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
# The painter is the slow part of the build's generators: optimise it even in
# debug builds.
target_compile_options(xl_artgen PRIVATE $<$<CONFIG:Debug>:-O1>)

# The built-in pictures, as listed in pictures/builtin.h.
set(builtin_names
  wheel_background.jpg wheel_face.png wheel_plate.bmp canvas_initial.bmp
  pointer_level1.png pointer_level2.png pointer_level3.png pointer_level4.png
  pointer_level5.png pointer_level6.png pointer_level7.png pointer_level8.png
  start_pointer.png idle.png wheel_banner.bmp
  start_button_1.bmp start_button_2.bmp start_button_3.bmp start_button_4.bmp
  menu_side.bmp
  grid_background.jpg frame_yellow.png frame_passed.png frame_highlight.png
  roster_background.jpg roster_banner.png roster_welcome.png
  theme_blue.jpg theme_gold.jpg
  toolbar_wheel.png toolbar_counter.png toolbar_grid.png toolbar_wheel_framed.png toolbar_badge.png
  app_icon.png arrow_down.png arrow_up.png arrow_down_off.png arrow_up_off.png
  wheel_background@3x.jpg grid_background@3x.jpg roster_background@3x.jpg
  pointer_level1@3x.png pointer_level2@3x.png pointer_level3@3x.png pointer_level4@3x.png
  pointer_level5@3x.png pointer_level6@3x.png pointer_level7@3x.png pointer_level8@3x.png
  start_pointer@3x.png idle@3x.png wheel_banner@3x.png
  frame_yellow@3x.png frame_passed@3x.png frame_highlight@3x.png
  roster_banner@3x.png roster_welcome@3x.png
  arrow_down@3x.png arrow_up@3x.png arrow_down_off@3x.png arrow_up_off@3x.png)
list(TRANSFORM builtin_names PREPEND ${gen}/builtin/ OUTPUT_VARIABLE builtin_files)

# The starter data made by xl_artgen (the stamp stands for the whole tree).
set(starter_art_files
  ${gen}/starter/奖品/jiangpi.ini
  ${gen}/starter/宫格抽/gongge.ini
  ${gen}/starter/奖品名单/抽奖奖品.txt
  ${gen}/starter/奖品名单/宫格抽奖奖品.txt
  ${gen}/starter/奖品名单/号码抽奖名单.txt
  ${gen}/starter/奖品名单/姓名抽奖名单.txt
  ${gen}/starter/奖品名单/固定抽奖名单.txt)

# The program's icon for the icon theme (installed by the top-level rules).
set(icon_files ${gen}/icons/xinglan-draw-48.png ${gen}/icons/xinglan-draw-128.png
  ${gen}/icons/xinglan-draw-256.png ${gen}/icons/xinglan-draw.svg)

add_custom_command(
  OUTPUT ${gen}/builtin.qrc ${gen}/builtin_resources.h ${gen}/artgen.stamp ${builtin_files} ${starter_art_files}
    ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:xl_artgen> ${gen}
  DEPENDS xl_artgen
  COMMENT "Painting the built-in pictures and the starter data"
  VERBATIM)

# One target owns the painting; everything that uses its outputs waits for
# it (with Makefiles, a command whose outputs feed several targets would
# otherwise run once for each of them, at the same time).
add_custom_target(xl_art DEPENDS ${gen}/artgen.stamp ${gen}/builtin.qrc)
# xl_generated is made by tools/CMakeLists.txt after this file is included.
cmake_language(DEFER CALL add_dependencies xl_generated xl_art)

# rcc keeps a file uncompressed unless compressing saves enough, so the PNG
# and JPEG pictures go in as they are and only the BMPs shrink. zlib, not zstd:
# the same generated source is built for Windows, whose Qt has no zstd.
add_custom_command(
  OUTPUT ${gen}/qrc_builtin.cpp
  COMMAND $<TARGET_FILE:Qt6::rcc> --no-zstd -name builtin ${gen}/builtin.qrc -o ${gen}/qrc_builtin.cpp
  DEPENDS ${gen}/builtin.qrc ${builtin_files}
  COMMENT "Compiling the built-in pictures into qrc_builtin.cpp"
  VERBATIM)
list(APPEND generated_sources ${gen}/qrc_builtin.cpp)


# Starter sounds.
set(sound_files
  ${gen}/starter/Music/dong.wav
  ${gen}/starter/Music/音效3.mp3
  ${gen}/starter/Music/音效13.mp3
  ${gen}/starter/Music/音效9.mp3
  ${gen}/starter/Music/哦呵.mp3
  ${gen}/starter/Music/音效10.mp3)
add_custom_command(
  OUTPUT ${sound_files}
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/make_sounds.sh ${gen}/starter/Music
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_sounds.sh
  COMMENT "Synthesising the starter sounds (sox, lame)"
  VERBATIM)

# The starter tree beside the program: made once the generators are done,
# copied without ever replacing a file already there.
add_custom_command(
  OUTPUT ${gen}/starter.stamp
  COMMAND ${CMAKE_COMMAND} -E touch ${gen}/starter.stamp
  DEPENDS ${gen}/artgen.stamp ${starter_art_files} ${sound_files}
  VERBATIM)
add_custom_target(xl_starter ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${gen}/starter -DDST=${CMAKE_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/tools/lay_starter.cmake
  DEPENDS ${gen}/starter.stamp
  COMMENT "Laying the starter data beside the program"
  VERBATIM)
add_dependencies(xl_starter xl_art)
