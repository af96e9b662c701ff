# Picture fixtures shared by the tests and the fuzz corpus maker: byte-level
# builders of picture files (PictureBytes, GifCodePacker) and the hostile
# files made from them (HostilePictures). QtGui only. Included by
# tests/CMakeLists.txt and fuzz/CMakeLists.txt, whichever comes first.
if(NOT TARGET veltrin_picturefixtures)
  add_library(veltrin_picturefixtures STATIC
    ${CMAKE_CURRENT_LIST_DIR}/PictureBytes.h ${CMAKE_CURRENT_LIST_DIR}/PictureBytes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GifCodePacker.h ${CMAKE_CURRENT_LIST_DIR}/GifCodePacker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostilePictures.h ${CMAKE_CURRENT_LIST_DIR}/HostilePictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VerdictPictures.h ${CMAKE_CURRENT_LIST_DIR}/VerdictPictures.cpp)
  target_include_directories(veltrin_picturefixtures PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(veltrin_picturefixtures PUBLIC veltrin_picture Qt6::Gui)
endif()
