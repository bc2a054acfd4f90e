# The plug-in bundle builder and the sample-tree command that uses it. Included by the plug-in
# tests and by the benchmarks, whichever comes first.
if(NOT TARGET corvane_bundle_builder)
    add_library(corvane_bundle_builder STATIC ${CMAKE_CURRENT_LIST_DIR}/PluginBundleBuilder.cpp)
    target_include_directories(corvane_bundle_builder PUBLIC ${CMAKE_CURRENT_LIST_DIR})

    add_executable(make-sample-tree ${PROJECT_SOURCE_DIR}/scripts/make-sample-tree.cpp)
    target_link_libraries(make-sample-tree PRIVATE corvane_bundle_builder)
    set_target_properties(make-sample-tree PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/scripts)
endif()
