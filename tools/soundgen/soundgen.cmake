# soundgen.cmake: the click sound generator, included by resources/CMakeLists.txt.
add_executable(soundgen ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(soundgen PRIVATE tarnwick_options)
