# The report templates the report restore window can put back: their factory copies go to
# report/BackReport at install time, made from the one source copy in report/. A name whose
# template is not written yet is skipped, so the list can stay complete.
set(LUMORA_FACTORY_REPORTS
    zcbq_wtm zcbq_barcode1 zcbq_barcode2 zcbq_barcode3 zcdak1 zcdak2 zcdak3 zcdak4 baseinfo zcdqinfo
    current_zc1 current_zc2 zcfz_sybm zcfz_zcfl zcfz_cfdd zcfz_syqk zcfz_zjfs zcfz_zjff zcfz_bgry zcfz_zcmc
    zcql_info zcql zcql_batch zcjc_info zcjc zcjc_batch zcgh_info zcgh zcdb_info zcdb zcdb_batch zcwx_info zcwx
    gdzcpd_null zc_pd_info zczj_info zczj_ptdy2 zczj_zcfl zczj_sybm zczj_zcfl_hz zczj_sybm_hz
    fszcsb_bqwtm fszcsb_barcode1 fszcsb_barcode2 fszcsb_barcode3
    bgry rkd rkd_all rkd_info ckd ckd_all ckd_info kcpdd pdd_info gysyfk gysytk)

# Installs report/ into destination and the factory copies into destination/BackReport.
function(lumora_install_reports destination)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/report/ DESTINATION ${destination} PATTERN ".keep" EXCLUDE)
  set(copies)
  foreach(name IN LISTS LUMORA_FACTORY_REPORTS)
    if(EXISTS ${PROJECT_SOURCE_DIR}/report/${name}.rmf)
      list(APPEND copies ${PROJECT_SOURCE_DIR}/report/${name}.rmf)
    endif()
  endforeach()
  install(DIRECTORY DESTINATION ${destination}/BackReport)
  if(copies)
    install(FILES ${copies} DESTINATION ${destination}/BackReport)
  endif()
endfunction()
