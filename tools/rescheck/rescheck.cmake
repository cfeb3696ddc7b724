# rescheck.cmake: the resource and translation checker, included by resources/CMakeLists.txt.
find_package(tinyxml2 CONFIG REQUIRED)
tarnwick_library(rescheck_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResCheck.cpp DEPS tinyxml2::tinyxml2)
add_executable(rescheck ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(rescheck PRIVATE tarnwick_options rescheck_core)
