# The cold start: from nothing to the first title frame on screen, beside a minimal SDL program
# that opens a window, a renderer and one font and presents once. Run by hand; it is not part of
# the test run.
if(TARGET hm_ui)
    find_package(benchmark QUIET)
    if(benchmark_FOUND)
        add_executable(hm_ui_start_bench "${CMAKE_CURRENT_SOURCE_DIR}/ui_start_bench/StartBench.cpp")
        target_link_libraries(hm_ui_start_bench PRIVATE hm_ui benchmark::benchmark
            benchmark::benchmark_main hm_warnings)
        target_include_directories(hm_ui_start_bench PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
endif()
