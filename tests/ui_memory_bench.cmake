# Memory in play: the resident size of the busiest location screen at 1080x1920 beside a minimal
# SDL program, each measured in a process of its own. Run by hand; it is not part of the test run.
if(TARGET hm_ui)
    add_executable(hm_ui_memory_bench "${CMAKE_CURRENT_SOURCE_DIR}/ui_memory_bench/MemoryBench.cpp")
    target_link_libraries(hm_ui_memory_bench PRIVATE hm_ui hm_warnings)
    target_include_directories(hm_ui_memory_bench PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
endif()
