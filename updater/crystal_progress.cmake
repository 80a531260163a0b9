# Crystal progress bar: the plain arithmetic (colours, range, bands, caption)
# builds everywhere; the Qt painter only when Qt is part of the build.
add_library(harvanta_crystal_progress_math STATIC
  ${CMAKE_CURRENT_LIST_DIR}/crystal_progress_math.cpp
)
target_include_directories(harvanta_crystal_progress_math PUBLIC ${CMAKE_SOURCE_DIR})

if(NOT HARVANTA_ENGINE_ONLY)
  add_library(harvanta_crystal_progress STATIC
    ${CMAKE_CURRENT_LIST_DIR}/crystal_progress_bar.cpp
  )
  set_target_properties(harvanta_crystal_progress PROPERTIES AUTOMOC ON)
  target_link_libraries(harvanta_crystal_progress PUBLIC harvanta_crystal_progress_math Qt6::Widgets)
endif()
