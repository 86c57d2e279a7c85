# voxwell_embed_assets(TARGET ROOT [MOUNTS_JSON FILE]): a static library holding
# every file under ROOT, Brotli-compressed, with the lookup functions of
# voxwell/core/assets.h. MOUNTS_JSON names a JSON object mapping extra UI paths
# to files relative to the JSON file's folder (installed front-end packages).
function(voxwell_embed_assets target root)
  cmake_parse_arguments(EMBED "" "MOUNTS_JSON" "" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${root}/*)
  set(mount_args)
  if(EMBED_MOUNTS_JSON)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${EMBED_MOUNTS_JSON})
    file(READ ${EMBED_MOUNTS_JSON} mounts)
    get_filename_component(mount_base ${EMBED_MOUNTS_JSON} DIRECTORY)
    string(JSON count LENGTH "${mounts}")
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON path MEMBER "${mounts}" ${i})
      string(JSON source GET "${mounts}" "${path}")
      if(NOT EXISTS ${mount_base}/${source})
        message(FATAL_ERROR "${mount_base}/${source} missing: run scripts/fetch-web-packages.sh")
      endif()
      list(APPEND mount_args "/${path}=${mount_base}/${source}")
      list(APPEND files ${mount_base}/${source})
    endforeach()
  endif()
  set(source_out ${CMAKE_CURRENT_BINARY_DIR}/${target}_table.cpp)
  set(blob ${CMAKE_CURRENT_BINARY_DIR}/${target}_table.bin)
  add_custom_command(
    OUTPUT ${source_out} ${blob}
    COMMAND embed_assets ${root} ${source_out} ${blob} ${mount_args}
    DEPENDS embed_assets ${files}
    COMMENT "Compressing the files under ${root} into ${target}")
  add_library(${target} STATIC ${source_out} ${PROJECT_SOURCE_DIR}/native/core/src/assets.cpp)
  # The generated unit pulls the blob in with the assembler.
  set_source_files_properties(${source_out} PROPERTIES OBJECT_DEPENDS ${blob})
  # Position-independent: the host modules link the table in.
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${target} PUBLIC voxwell_core_headers PRIVATE PkgConfig::BROTLIDEC)
endfunction()
