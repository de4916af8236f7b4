# The report templates the report restore window can put back: their factory copies go to
# report/BackReport at install time, made from the one source copy in report/. A name whose
# template is not written yet is skipped, so the list can stay complete, and the configuration
# names each such file.
set(LUMORA_FACTORY_REPORTS
    zcbq_wtm zcbq_barcode1 zcbq_barcode2 zcbq_barcode3 zcdak1 zcdak2 zcdak3 zcdak4 baseinfo zcdqinfo
    current_zc1 current_zc2 zcfz_sybm zcfz_zcfl zcfz_cfdd zcfz_syqk zcfz_zjfs zcfz_zjff zcfz_bgry zcfz_zcmc
    zcql_info zcql zcql_batch zcjc_info zcjc zcjc_batch zcgh_info zcgh zcdb_info zcdb zcdb_batch zcwx_info zcwx
    gdzcpd_null zc_pd_info zczj_info zczj_ptdy2 zczj_zcfl zczj_sybm zczj_zcfl_hz zczj_sybm_hz
    fszcsb_bqwtm fszcsb_barcode1 fszcsb_barcode2 fszcsb_barcode3
    bgry rkd rkd_all rkd_info ckd ckd_all ckd_info kcpdd pdd_info gysyfk gysytk)

# The listed templates missing from <folder>, as file names, into <out>; each is named in a
# configuration warning, since a print or restore of it will say the file is lost.
function(lumora_missing_factory_reports folder out)
  set(missing)
  foreach(name IN LISTS LUMORA_FACTORY_REPORTS)
    if(NOT EXISTS ${folder}/${name}.rmf)
      list(APPEND missing ${name}.rmf)
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " lines)
    message(WARNING "Report templates listed for report/BackReport but missing from ${folder}, "
                    "installed without a factory copy:\n  ${lines}")
  endif()
  set(${out} ${missing} PARENT_SCOPE)
endfunction()

# Installs report/ into destination and the factory copies into destination/BackReport.
function(lumora_install_reports destination)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/report/ DESTINATION ${destination} PATTERN ".keep" EXCLUDE)
  lumora_missing_factory_reports(${PROJECT_SOURCE_DIR}/report missing)
  set(copies)
  foreach(name IN LISTS LUMORA_FACTORY_REPORTS)
    if(NOT ${name}.rmf IN_LIST missing)
      list(APPEND copies ${PROJECT_SOURCE_DIR}/report/${name}.rmf)
    endif()
  endforeach()
  install(DIRECTORY DESTINATION ${destination}/BackReport)
  if(copies)
    install(FILES ${copies} DESTINATION ${destination}/BackReport)
  endif()
endfunction()
