# Font fixtures shared by the tests and the fuzz corpus maker: console,
# BDF and TrueType fonts made byte by byte (FontFixtures). QtCore only.
# Included by tests/CMakeLists.txt and fuzz/CMakeLists.txt, whichever
# comes first.
if(NOT TARGET veltrin_fontfixtures)
  add_library(veltrin_fontfixtures STATIC
    ${CMAKE_CURRENT_LIST_DIR}/FontFixtures.h ${CMAKE_CURRENT_LIST_DIR}/FontFixtures.cpp)
  target_include_directories(veltrin_fontfixtures PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(veltrin_fontfixtures PUBLIC Qt6::Core)
endif()
