# artgen.cmake: the picture generator, included by resources/CMakeLists.txt.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo fontconfig)
find_package(JPEG REQUIRED)
set(dir ${CMAKE_CURRENT_LIST_DIR})
add_executable(artgen
  ${dir}/main.cpp ${dir}/Canvas.cpp ${dir}/Pieces.cpp ${dir}/Boards.cpp ${dir}/Icons.cpp
  ${dir}/Widgets.cpp ${dir}/Scenery.cpp ${dir}/Sheets.cpp ${dir}/Mockup.cpp)
target_link_libraries(artgen PRIVATE tarnwick_options PkgConfig::CAIRO JPEG::JPEG)
