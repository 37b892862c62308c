# Compiling a target's sources together, several to a unit: each unit a generated file that includes its
# sources by their path in the checkout (the same text in any folder, so the compiler cache serves any
# clone). A source picks its unit by a hash of its path, so a new file leaves the others where they were.
# The number of units, a power of two at most MAX_UNITS, changes only when the sources double; past
# MAX_UNITS units grow instead, so a large target keeps its grouping (and its cached objects) as files
# are added. A source named in APART (a path relative to BASE) compiles alone: one whose file-local names
# clash with another's, or one costly enough to be worth a core of its own.
function(orv_units target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "BASE;FILES_PER_UNIT;MAX_UNITS" "SOURCES;APART")
    set(together "")
    set(apart "")
    foreach(source IN LISTS arg_SOURCES)
        file(RELATIVE_PATH relative ${arg_BASE} ${source})
        if(relative IN_LIST arg_APART)
            list(APPEND apart ${source})
        else()
            list(APPEND together ${source})
        endif()
    endforeach()
    list(LENGTH together count)
    math(EXPR wanted "(${count} + ${arg_FILES_PER_UNIT} - 1) / ${arg_FILES_PER_UNIT}")
    set(units 1)
    while(units LESS wanted AND units LESS arg_MAX_UNITS)
        math(EXPR units "${units} * 2")
    endwhile()
    foreach(source IN LISTS together)
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
        string(MD5 hash ${relative})
        string(SUBSTRING ${hash} 0 6 hash)
        math(EXPR unit "0x${hash} % ${units}")
        string(APPEND unit_${unit} "#include \"${relative}\"\n")
    endforeach()
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_units)
    file(GLOB stale ${folder}/unit_*.cpp ${folder}/apart_*.cpp)
    set(unit_sources "")
    foreach(unit RANGE 1 ${units})
        math(EXPR unit "${unit} - 1")
        if(DEFINED unit_${unit})
            file(CONFIGURE OUTPUT ${folder}/unit_${unit}.cpp CONTENT "${unit_${unit}}")
            list(APPEND unit_sources ${folder}/unit_${unit}.cpp)
        endif()
    endforeach()
    # In the profiled builds (ORV_PROFILED) a source apart compiles through a unit of its own too, so that
    # the compiler names it by its path in the checkout, as it does the others.
    if(ORV_PROFILED)
        set(included "")
        foreach(source IN LISTS apart)
            file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
            string(MAKE_C_IDENTIFIER ${relative} name)
            file(CONFIGURE OUTPUT ${folder}/apart_${name}.cpp CONTENT "#include \"${relative}\"\n")
            list(APPEND included ${folder}/apart_${name}.cpp)
            set_property(SOURCE ${source} PROPERTY ORV_COMPILED_AS ${folder}/apart_${name}.cpp)
        endforeach()
        list(APPEND unit_sources ${included})
        set(apart "")
    endif()
    list(REMOVE_ITEM stale ${unit_sources})
    if(stale)
        file(REMOVE ${stale})
    endif()
    # The sources of a unit are included, not compiled as main files, so g++ would take their types that
    # use file-local ones (a test derived from a fixture in an anonymous namespace) for types of a header
    # shared by several files.
    set_source_files_properties(${unit_sources} TARGET_DIRECTORY ${target} PROPERTIES
                                COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    target_sources(${target} PRIVATE ${unit_sources} ${apart})
endfunction()

# The files the compiler is given for sources of this folder (paths relative to it): a source apart's own
# unit when it has one (ORV_PROFILED), else the source; for their properties.
function(orv_compiled_sources out)
    set(files "")
    foreach(source IN LISTS ARGN)
        get_property(unit SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/${source} PROPERTY ORV_COMPILED_AS)
        if(unit)
            list(APPEND files ${unit})
        else()
            list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/${source})
        endif()
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()
