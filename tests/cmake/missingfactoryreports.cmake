# Run by ctest as a script: a report folder lacking two listed templates makes the
# configuration's check name exactly those two, in the list's order.
include(${LUMORA_SOURCE_DIR}/cmake/FactoryReports.cmake)

set(folder ${WORK_DIR}/report)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})
foreach(name IN LISTS LUMORA_FACTORY_REPORTS)
  if(NOT name STREQUAL "zcdak3" AND NOT name STREQUAL "gysytk")
    file(TOUCH ${folder}/${name}.rmf)
  endif()
endforeach()

lumora_missing_factory_reports(${folder} missing)
if(NOT missing STREQUAL "zcdak3.rmf;gysytk.rmf")
  message(FATAL_ERROR "missing templates found: '${missing}'")
endif()

# A complete folder is configured without a word.
file(TOUCH ${folder}/zcdak3.rmf ${folder}/gysytk.rmf)
lumora_missing_factory_reports(${folder} missing)
if(missing)
  message(FATAL_ERROR "a complete folder reported: '${missing}'")
endif()
