# The harness functions as a library, shared by the libFuzzer programs of
# the fuzz build and the replay test of the regular test suite.
if(NOT TARGET veltrin_fuzzharness)
  add_library(veltrin_fuzzharness STATIC
    ${CMAKE_CURRENT_LIST_DIR}/FuzzHarnesses.h
    ${CMAKE_CURRENT_LIST_DIR}/FuzzHarnesses.cpp)
  target_include_directories(veltrin_fuzzharness PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(veltrin_fuzzharness PUBLIC veltrin_cli veltrin_font veltrin_chardata veltrin_glyph veltrin_picture Qt6::Gui)
endif()
