# The crash writer: a child process that the store's kill test starts and kills over and over.
add_executable(hm_store_crash_writer "${CMAKE_CURRENT_SOURCE_DIR}/store/CrashWriter.cpp")
target_link_libraries(hm_store_crash_writer PRIVATE hm_engine hm_warnings)
target_include_directories(hm_store_crash_writer PRIVATE "${PROJECT_SOURCE_DIR}/tests")

if(TARGET hm_engine_tests)
    add_dependencies(hm_engine_tests hm_store_crash_writer)
    target_compile_definitions(hm_engine_tests PRIVATE
        HM_STORE_CRASH_WRITER="$<TARGET_FILE:hm_store_crash_writer>")
endif()
