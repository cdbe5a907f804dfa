# zyvant_resources(<target-name> <source.txt> <output>)
#
# Compiles a resource text into a resource module file at build time with
# zyvres-compile. <target-name> is a new custom target that makes <output>;
# the module is rebuilt when the source, the compiler or a PNG or BMP image
# beside the source changes.
function(zyvant_resources name source output)
  get_filename_component(source_abs ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(output_abs ${output} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  get_filename_component(source_dir ${source_abs} DIRECTORY)
  file(GLOB images CONFIGURE_DEPENDS ${source_dir}/*.png ${source_dir}/*.bmp)
  add_custom_command(
    OUTPUT ${output_abs}
    COMMAND zyvres-compile ${source_abs} ${output_abs}
    DEPENDS zyvres-compile ${source_abs} ${images}
    COMMENT "Compiling resources ${source}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${output_abs})
endfunction()
