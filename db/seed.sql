-- The rows the lumora database starts with.
-- Loaded once after schema.sql into empty tables, and again after every table has been emptied.

SET NAMES utf8mb4;
-- Explicit ids of 0 (the tree roots) stay 0; the session's mode is restored at the end.
SET @lumora_seed_sql_mode = @@SESSION.sql_mode;
SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_AUTO_VALUE_ON_ZERO');

-- Tree roots: id 0, pid -1. Their other columns are not read.
INSERT INTO `bmfl` (`id`, `bm_name`, `pid`, `haschild`, `last_bm`) VALUES (0, '部门列表', -1, 0, '');
INSERT INTO `zcfl` (`id`, `lb_id`, `lb_name`, `pyjm`, `pid`, `haschild`, `last_lb`) VALUES (0, '', '资产分类', '', -1, 0, '');
INSERT INTO `dzyhpfl` (`id`, `fl_name`, `pyjm`, `pid`) VALUES (0, '所有分类', 'SYFL', -1);

-- The built-in administrator with every right; the password is the initial one ("947"), enciphered.
INSERT INTO `operator` (`czy`, `pass`,
  `xtgl_modi_pass`, `xtgl_add_edit_user`, `xtgl_setquanxian`, `xtgl_xtrz`, `xtgl_xtcs`, `base_bmyg`,
  `base_bmyg_addbm`, `base_bmyg_editbm`, `base_bmyg_deletebm`, `base_bmyg_del_all_bm`, `base_bmyg_addyg`, `base_bmyg_edityg`,
  `base_bmyg_deleteyg`, `base_bmyg_inexcel`, `base_bmyg_report_designer`, `base_zclb`, `base_zclb_del_all`, `base_zcmc_set`,
  `base_cfdd_set`, `base_syqk_set`, `base_zjfs_set`, `base_jldw_set`, `base_qlfs_set`, `base_zdylb_set`,
  `base_zdy_set`, `base_gsxx_set`, `zcgl_addzc`, `zcgl_copyaddzc`, `zcgl_editzc`, `zcgl_zccf`,
  `zcgl_deletezc`, `zcgl_zctp`, `zcgl_batch_editzc`, `zcgl_frominexcel`, `zcgl_zcql`, `zcgl_zcql_info`,
  `zcgl_zcql_info_restore`, `zcgl_zcql_info_del`, `zcgl_zcql_info_designer_zcql`, `zcgl_zcql_info_designer_single`, `zcgl_zcql_info_designer_batch`, `zcgl_zcjc`,
  `zcgl_zcjc_info`, `zcgl_zcjc_info_edit`, `zcgl_zcjc_info_del`, `zcgl_zcjc_info_designer_zcjc`, `zcgl_zcjc_info_designer_single`, `zcgl_zcjc_info_designer_batch`,
  `zcgl_zcgh`, `zcgl_zcgh_info`, `zcgl_zcgh_info_del`, `zcgl_zcgh_designer_info`, `zcgl_zcgh_designer_single`, `zcgl_zcdb`,
  `zcgl_zcdb_info`, `zcgl_zcdb_info_edit`, `zcgl_zcdb_info_del`, `zcgl_zcdb_info_designer_zcdb`, `zcgl_zcdb_info_designer_single`, `zcgl_zcdb_info_designer_batch`,
  `zcgl_zcwx`, `zcgl_zcwx_info`, `zcgl_zcwx_info_edit`, `zcgl_zcwx_info_del`, `zcgl_zcwx_info_designer_info`, `zcgl_zcwx_info_designer_single`,
  `zcgl_zcpd`, `zcgl_zcpd_csh`, `zcgl_zcpd_indata`, `zcgl_zcpd_save`, `zcgl_zcpd_designer`, `zcgl_zcpd_info`,
  `zcgl_zcpd_info_del`, `zcgl_zcpd_info_designer`, `zcgl_zczj`, `zcgl_zczj_save`, `zcgl_zczj_designer_ptbb1`, `zcgl_zczj_designer_ptbb2`,
  `zcgl_zczj_designer_zcfl`, `zcgl_zczj_designer_sybm`, `zcgl_zczj_designer_zcfl_hz`, `zcgl_zczj_designer_sybm_hz`, `zcgl_fssb_add`, `zcgl_fssb_copyadd`,
  `zcgl_fssb_edit`, `zcgl_fssb_delete`, `zcgl_fssb_designer_wtmbqk`, `zcgl_fssb_designer_barcode1`, `zcgl_fssb_designer_barcode2`, `zcgl_fssb_designer_barcode3`,
  `tjbb_zcslfx`, `tjbb_zcbq_wtm`, `tjbb_zcbq_barcode1`, `tjbb_zcbq_barcode2`, `tjbb_zcbq_barcode3`, `tjbb_dak_one`,
  `tjbb_dak_two`, `tjbb_dak_three`, `tjbb_dak_four`, `tjbb_baseinfo`, `tjbb_zcdq`, `tjbb_currentzc_one`,
  `tjbb_currentzc_two`, `tjbb_fzprint`, `tjbb_bbsj`, `tjbb_bbhf`, `dzyhp_wpgl`, `dzyhp_yhpfl`,
  `dzyhp_rklxset`, `dzyhp_cklxset`, `dzyhp_gyszl`, `dzyhp_rkdj`, `dzyhp_rkdj_addwp`, `dzyhp_rkinfo`,
  `dzyhp_rkinfo_fk`, `dzyhp_rkinfo_delete`, `dzyhp_rkinfo_designer_rkd`, `dzyhp_rkinfo_designer_rkdhz`, `dzyhp_rkinfo_designer_rkdinfo`, `dzyhp_ckdj`,
  `dzyhp_ckinfo`, `dzyhp_ckinfo_tk`, `dzyhp_ckinfo_delete`, `dzyhp_ckinfo_designer_ckd`, `dzyhp_ckinfo_designer_ckdhz`, `dzyhp_ckinfo_designer_ckdinfo`,
  `dzyhp_kcpd`, `dzyhp_pdinfo`, `dzyhp_pdinfo_delete`, `dzyhp_pdinfo_designer_pdd`, `dzyhp_pdinfo_designer_pddinfo`, `dzyhp_kctj`,
  `dzyhp_kctj_editcbj`, `dzyhp_kctj_kcalert`, `dzyhp_kctj_kcalert_edit`, `dzyhp_gysbill`, `dzyhp_gysyfk`, `dzyhp_gysyfk_fk`,
  `dzyhp_gysyfk_designer`, `dzyhp_gysytk`, `dzyhp_gysytk_tk`, `dzyhp_gysytk_designer`)
VALUES ('系统管理员', 'DVAK',
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);

-- The single row of shared settings.
INSERT INTO `baseset` (
  `softname`, `gs_name`, `gs_dz`, `gs_fr`, `gs_lxr`, `gs_lxdh`, `gs_cz`, `gs_bz`,
  `zcid_first`, `zcid_mid`, `zcid_last`, `ZCID_Add`,
  `ygid_length`, `wpid_length`, `gysid_length`,
  `rz_alert`, `rz_alert_num`, `left_width`, `dzyhp_left_width`,
  `auto_backup`, `auto_backup_time`, `exit_back_hint`, `backpath`, `LastBackDate`, `back1`, `back2`)
VALUES (
  'Quorvane固定资产管理系统', '本单位', '', '', '', '', '', '',
  'GDZC', '0000', '', 1,
  4, 4, 4,
  1, 1000, 200, 209,
  0, '12:00:00', 1, '123', '', 6, 30);

-- Captions of the fifteen custom columns of zcinfo: factory caption and the caption in use
-- (the caption in use equals the caption of the column in the asset grid's layout).
INSERT INTO `zdsz` (`id`, `zd`, `old_name`, `new_name`) VALUES
  (1, 'zdylb1', '列表项一', '自定义列表一'),
  (2, 'zdylb2', '列表项二', '自定义列表二'),
  (3, 'zdylb3', '列表项三', '自定义列表三'),
  (4, 'zdylb4', '列表项四', '自定义列表四'),
  (5, 'zdysz1', '数字项一', '自定义数字一'),
  (6, 'zdysz2', '数字项二', '自定义数字二'),
  (7, 'zdysz3', '数字项三', '自定义数字三'),
  (8, 'zdysz4', '数字项四', '自定义数字四'),
  (9, 'zdywb1', '文本项一', '自定义文本一'),
  (10, 'zdywb2', '文本项二', '自定义文本二'),
  (11, 'zdywb3', '文本项三', '自定义文本三'),
  (12, 'zdywb4', '文本项四', '自定义文本四'),
  (13, 'zdyrq1', '日期项一', '自定义日期一'),
  (14, 'zdyrq2', '日期项二', '自定义日期二'),
  (15, 'zdyrq3', '日期项三', '自定义日期三');

-- Grid layouts: one row per column of each configurable grid, in column order
-- (field, caption, width in pixels, shown, position).

-- zcinfo: main window, asset grid (also used for the disposed-asset archive)
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('zcinfo', 'zcbh', '资产编号', 100, 1, 0),
  ('zcinfo', 'zcmc', '资产名称', 130, 1, 1),
  ('zcinfo', 'ggxh', '规格型号', 90, 1, 2),
  ('zcinfo', 'zcfl', '资产分类', 150, 1, 3),
  ('zcinfo', 'xxpz', '详细配置', 110, 1, 4),
  ('zcinfo', 'gbbm', '国标编码', 90, 1, 5),
  ('zcinfo', 'sccj', '生产厂家', 100, 1, 6),
  ('zcinfo', 'ccrq', '出厂日期', 66, 1, 7),
  ('zcinfo', 'zjfs', '增加方式', 76, 1, 8),
  ('zcinfo', 'sybm', '使用部门', 100, 1, 9),
  ('zcinfo', 'syqk', '使用情况', 76, 1, 10),
  ('zcinfo', 'cfdd', '存放地点', 90, 1, 11),
  ('zcinfo', 'bgry', '保管人员', 76, 1, 12),
  ('zcinfo', 'gzrq', '购置日期', 68, 1, 13),
  ('zcinfo', 'zcsl', '资产数量', 66, 1, 14),
  ('zcinfo', 'jldw', '计量单位', 56, 1, 15),
  ('zcinfo', 'dj', '单价', 76, 1, 16),
  ('zcinfo', 'yz', '原值', 96, 1, 17),
  ('zcinfo', 'jczl', '净残值率%', 70, 1, 18),
  ('zcinfo', 'ljzj', '累计折旧', 96, 1, 19),
  ('zcinfo', 'jz', '净值', 96, 1, 20),
  ('zcinfo', 'yjsynx', '使用年限', 62, 1, 21),
  ('zcinfo', 'zjff', '折旧方法', 100, 1, 22),
  ('zcinfo', 'djrq', '登记日期', 76, 1, 23),
  ('zcinfo', 'djr', '登记人', 80, 1, 24),
  ('zcinfo', 'bz', '备注', 150, 1, 25),
  ('zcinfo', 'zdylb1', '自定义列表一', 90, 1, 26),
  ('zcinfo', 'zdylb2', '自定义列表二', 90, 1, 27),
  ('zcinfo', 'zdylb3', '自定义列表三', 90, 1, 28),
  ('zcinfo', 'zdylb4', '自定义列表四', 90, 1, 29),
  ('zcinfo', 'zdysz1', '自定义数字一', 76, 1, 30),
  ('zcinfo', 'zdysz2', '自定义数字二', 76, 1, 31),
  ('zcinfo', 'zdysz3', '自定义数字三', 76, 1, 32),
  ('zcinfo', 'zdysz4', '自定义数字四', 76, 1, 33),
  ('zcinfo', 'zdywb1', '自定义文本一', 90, 1, 34),
  ('zcinfo', 'zdywb2', '自定义文本二', 90, 1, 35),
  ('zcinfo', 'zdywb3', '自定义文本三', 90, 1, 36),
  ('zcinfo', 'zdywb4', '自定义文本四', 90, 1, 37),
  ('zcinfo', 'zdyrq1', '自定义日期一', 76, 1, 38),
  ('zcinfo', 'zdyrq2', '自定义日期二', 76, 1, 39),
  ('zcinfo', 'zdyrq3', '自定义日期三', 76, 1, 40);

-- fszc: main window, accessory grid
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('fszc', 'szcbh', '附属资产编号', 100, 1, 0),
  ('fszc', 'szcmc', '附属资产名称', 130, 1, 1),
  ('fszc', 'sggxh', '规格型号', 90, 1, 2),
  ('fszc', 'sjldw', '计量单位', 66, 1, 3),
  ('fszc', 'sdj', '单价', 76, 1, 4),
  ('fszc', 'ssl', '数量', 70, 1, 5),
  ('fszc', 'szje', '总金额', 86, 1, 6),
  ('fszc', 'sdjrq', '登记日期', 70, 1, 7),
  ('fszc', 'sbz', '备注', 150, 1, 8);

-- bgry: custodian list
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('bgry', 'ygbh', '编号', 76, 1, 0),
  ('bgry', 'ygxm', '姓名', 100, 1, 1),
  ('bgry', 'xb', '性别', 56, 1, 2),
  ('bgry', 'bmmc', '工作部门', 150, 1, 3),
  ('bgry', 'lysj', '录用时间', 76, 1, 4),
  ('bgry', 'sfzh', '身份证号', 120, 1, 5),
  ('bgry', 'lxdh', '联系电话', 90, 1, 6),
  ('bgry', 'sj', '手机', 90, 1, 7),
  ('bgry', 'lxdz', '联系地址', 120, 1, 8),
  ('bgry', 'sflz', '是否离职', 60, 1, 9),
  ('bgry', 'lzsj', '离职时间', 76, 1, 10),
  ('bgry', 'bz', '备注', 150, 1, 11);

-- dzyhpgl: consumables catalogue
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('dzyhpgl', 'wpbh', '物品编号', 86, 1, 0),
  ('dzyhpgl', 'wpmc', '物品名称', 130, 1, 1),
  ('dzyhpgl', 'txm', '条形码', 100, 1, 2),
  ('dzyhpgl', 'wpfl', '物品分类', 90, 1, 3),
  ('dzyhpgl', 'ggxh', '规格型号', 86, 1, 4),
  ('dzyhpgl', 'dw', '单位', 56, 1, 5),
  ('dzyhpgl', 'kcsl', '库存数量', 66, 1, 6),
  ('dzyhpgl', 'ysdj', '预设单价', 76, 1, 7),
  ('dzyhpgl', 'cd', '产地', 80, 1, 8),
  ('dzyhpgl', 'kcsx', '库存上限', 66, 1, 9),
  ('dzyhpgl', 'kcxx', '库存下限', 66, 1, 10),
  ('dzyhpgl', 'bz', '备注', 150, 1, 11);

-- zcpd: asset stock-take
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('zcpd', 'zcbh', '资产编号', 90, 1, 0),
  ('zcpd', 'zcmc', '资产名称', 130, 1, 1),
  ('zcpd', 'ggxh', '规格型号', 86, 1, 2),
  ('zcpd', 'zcfl', '资产分类', 100, 1, 3),
  ('zcpd', 'zcsl', '账面数量', 60, 1, 4),
  ('zcpd', 'pdsl', '盘点数量', 60, 1, 5),
  ('zcpd', 'yksl', '盈亏数量', 60, 1, 6),
  ('zcpd', 'pdrq', '盘点日期', 76, 1, 7),
  ('zcpd', 'pdr', '盘点人', 86, 1, 8),
  ('zcpd', 'sybm', '使用部门', 130, 1, 9),
  ('zcpd', 'cfdd', '存放地点', 76, 1, 10),
  ('zcpd', 'sccj', '生产厂家', 100, 1, 11),
  ('zcpd', 'ccrq', '出厂日期', 76, 1, 12),
  ('zcpd', 'gzrq', '购置日期', 76, 1, 13),
  ('zcpd', 'yz', '原值', 90, 1, 14);

-- zcpdinfo: asset stock-take records
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('zcpdinfo', 'zcbh', '资产编号', 90, 1, 0),
  ('zcpdinfo', 'zcmc', '资产名称', 130, 1, 1),
  ('zcpdinfo', 'ggxh', '规格型号', 86, 1, 2),
  ('zcpdinfo', 'zcfl', '资产分类', 100, 1, 3),
  ('zcpdinfo', 'zcsl', '原资产数量', 70, 1, 4),
  ('zcpdinfo', 'pdsl', '盘点数量', 60, 1, 5),
  ('zcpdinfo', 'yksl', '盈亏数量', 60, 1, 6),
  ('zcpdinfo', 'pdrq', '盘点日期', 76, 1, 7),
  ('zcpdinfo', 'pdr', '盘点人', 86, 1, 8),
  ('zcpdinfo', 'sybm', '使用部门', 130, 1, 9),
  ('zcpdinfo', 'cfdd', '存放地点', 76, 1, 10),
  ('zcpdinfo', 'sccj', '生产厂家', 100, 1, 11),
  ('zcpdinfo', 'ccrq', '出厂日期', 76, 1, 12),
  ('zcpdinfo', 'gzrq', '购置日期', 76, 1, 13),
  ('zcpdinfo', 'dj', '单价', 80, 1, 14),
  ('zcpdinfo', 'yz', '原值', 80, 1, 15);

-- zczj: depreciation; yf and nf (month and year of the computation) are hidden
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('zczj', 'zcfl', '资产分类', 100, 1, 0),
  ('zczj', 'zcbh', '资产编号', 90, 1, 1),
  ('zczj', 'zcmc', '资产名称', 130, 1, 2),
  ('zczj', 'ggxh', '规格型号', 86, 1, 3),
  ('zczj', 'zjff', '折旧方法', 86, 1, 4),
  ('zczj', 'yz', '原值', 90, 1, 5),
  ('zczj', 'jczl', '净残值率%', 66, 1, 6),
  ('zczj', 'yjsynx', '使用年限', 60, 1, 7),
  ('zczj', 'gzrq', '购置日期', 76, 1, 8),
  ('zczj', 'byzj', '本月折旧', 90, 1, 9),
  ('zczj', 'ljzj', '累计折旧', 90, 1, 10),
  ('zczj', 'jz', '净值', 90, 1, 11),
  ('zczj', 'cz', '残值', 90, 1, 12),
  ('zczj', 'sybm', '使用部门', 100, 1, 13),
  ('zczj', 'zjfs', '增加方式', 76, 1, 14),
  ('zczj', 'zcsl', '资产数量', 56, 1, 15),
  ('zczj', 'jldw', '计量单位', 56, 1, 16),
  ('zczj', 'yf', '计提月份', 46, 0, 17),
  ('zczj', 'nf', '计提年份', 46, 0, 18);

-- dzrkinfo: stock-in records, detail grid
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('dzrkinfo', 'rkdh', '入库单号', 100, 1, 0),
  ('dzrkinfo', 'rkrq', '入库日期', 76, 1, 1),
  ('dzrkinfo', 'gysbh', '供应商编号', 80, 1, 2),
  ('dzrkinfo', 'gysmc', '供应商名称', 130, 1, 3),
  ('dzrkinfo', 'fkfs', '付款方式', 66, 1, 4),
  ('dzrkinfo', 'rklx', '入库类型', 76, 1, 5),
  ('dzrkinfo', 'wpbh', '物品编号', 86, 1, 6),
  ('dzrkinfo', 'wpmc', '物品名称', 120, 1, 7),
  ('dzrkinfo', 'ggxh', '规格型号', 86, 1, 8),
  ('dzrkinfo', 'dw', '单位', 56, 1, 9),
  ('dzrkinfo', 'dj', '单价', 76, 1, 10),
  ('dzrkinfo', 'sl', '数量', 60, 1, 11),
  ('dzrkinfo', 'zje', '总金额', 86, 1, 12),
  ('dzrkinfo', 'jsr', '经手人', 76, 1, 13),
  ('dzrkinfo', 'czy', '操作员', 76, 1, 14),
  ('dzrkinfo', 'bz', '备注', 130, 1, 15);

-- dzckinfo: stock-out records, detail grid
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('dzckinfo', 'ckdh', '出库单号', 100, 1, 0),
  ('dzckinfo', 'ckrq', '出库日期', 76, 1, 1),
  ('dzckinfo', 'gysbh', '供应商编号', 80, 1, 2),
  ('dzckinfo', 'gysmc', '供应商名称', 130, 1, 3),
  ('dzckinfo', 'tkfs', '退款方式', 66, 1, 4),
  ('dzckinfo', 'cklx', '出库类型', 76, 1, 5),
  ('dzckinfo', 'lybm', '领用部门', 120, 1, 6),
  ('dzckinfo', 'lyr', '领用人', 76, 1, 7),
  ('dzckinfo', 'wpbh', '物品编号', 86, 1, 8),
  ('dzckinfo', 'wpmc', '物品名称', 120, 1, 9),
  ('dzckinfo', 'ggxh', '规格型号', 86, 1, 10),
  ('dzckinfo', 'dw', '单位', 56, 1, 11),
  ('dzckinfo', 'dj', '单价', 76, 1, 12),
  ('dzckinfo', 'sl', '数量', 60, 1, 13),
  ('dzckinfo', 'zje', '总金额', 86, 1, 14),
  ('dzckinfo', 'jsr', '经手人', 76, 1, 15),
  ('dzckinfo', 'czy', '操作员', 76, 1, 16),
  ('dzckinfo', 'bz', '备注', 130, 1, 17);

-- dzpdinfo: stock-count records, detail grid
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('dzpdinfo', 'pddh', '盘点单号', 90, 1, 0),
  ('dzpdinfo', 'pdrq', '盘点日期', 80, 1, 1),
  ('dzpdinfo', 'wpbh', '物品编号', 86, 1, 2),
  ('dzpdinfo', 'wpmc', '物品名称', 120, 1, 3),
  ('dzpdinfo', 'ggxh', '规格型号', 80, 1, 4),
  ('dzpdinfo', 'txm', '条形码', 100, 1, 5),
  ('dzpdinfo', 'cbj', '成本价', 76, 1, 6),
  ('dzpdinfo', 'kcsl', '库存数量', 66, 1, 7),
  ('dzpdinfo', 'pdsl', '盘点数量', 70, 1, 8),
  ('dzpdinfo', 'yksl', '盈亏数量', 70, 1, 9),
  ('dzpdinfo', 'ykje', '盈亏金额', 70, 1, 10),
  ('dzpdinfo', 'pdr', '盘点人', 76, 1, 11),
  ('dzpdinfo', 'czy', '操作员', 76, 1, 12),
  ('dzpdinfo', 'bz', '备注', 130, 1, 13);

-- zcql: disposal records
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('zcql', 'zcbh', '资产编号', 100, 1, 0),
  ('zcql', 'zcmc', '资产名称', 110, 1, 1),
  ('zcql', 'ggxh', '规格型号', 80, 1, 2),
  ('zcql', 'syqk', '使用情况', 66, 1, 3),
  ('zcql', 'sybm', '使用部门', 90, 1, 4),
  ('zcql', 'cfdd', '存放地点', 76, 1, 5),
  ('zcql', 'bgry', '保管人员', 76, 1, 6),
  ('zcql', 'qlrq', '清理日期', 70, 1, 7),
  ('zcql', 'qlfs', '清理方式', 80, 1, 8),
  ('zcql', 'qlr', '清理人', 76, 1, 9),
  ('zcql', 'pzr', '批准人', 76, 1, 10),
  ('zcql', 'bz', '备注', 100, 1, 11);

-- zcjc: lend records
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('zcjc', 'zcbh', '资产编号', 100, 1, 0),
  ('zcjc', 'zcmc', '资产名称', 110, 1, 1),
  ('zcjc', 'ggxh', '规格型号', 80, 1, 2),
  ('zcjc', 'jcbm', '借出部门', 100, 1, 3),
  ('zcjc', 'syqk', '使用情况', 66, 1, 4),
  ('zcjc', 'jcrq', '借出日期', 70, 1, 5),
  ('zcjc', 'jcr', '借出人', 76, 1, 6),
  ('zcjc', 'jybm', '借用部门', 100, 1, 7),
  ('zcjc', 'jyr', '借用人', 76, 1, 8),
  ('zcjc', 'jysl', '借用数量', 62, 1, 9),
  ('zcjc', 'pzr', '批准人', 76, 1, 10),
  ('zcjc', 'nhrq', '拟还日期', 70, 1, 11),
  ('zcjc', 'bz', '备注', 100, 1, 12);

-- zcgh: return records
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('zcgh', 'zcbh', '资产编号', 100, 1, 0),
  ('zcgh', 'zcmc', '资产名称', 110, 1, 1),
  ('zcgh', 'ggxh', '规格型号', 80, 1, 2),
  ('zcgh', 'syqk', '使用情况', 66, 1, 3),
  ('zcgh', 'jcbm', '借出部门', 100, 1, 4),
  ('zcgh', 'jybm', '借用部门', 100, 1, 5),
  ('zcgh', 'jcr', '借出人', 76, 1, 6),
  ('zcgh', 'jyr', '借用人', 76, 1, 7),
  ('zcgh', 'jysl', '借用数量', 62, 1, 8),
  ('zcgh', 'jcpzr', '借出批准人', 76, 1, 9),
  ('zcgh', 'jcrq', '借出日期', 70, 1, 10),
  ('zcgh', 'nhrq', '拟还日期', 70, 1, 11),
  ('zcgh', 'ghrq', '归还日期', 70, 1, 12),
  ('zcgh', 'zxr', '注销人', 76, 1, 13),
  ('zcgh', 'zxpzr', '注销批准人', 76, 1, 14),
  ('zcgh', 'bz', '备注', 100, 1, 15);

-- zcdb: transfer records
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('zcdb', 'zcbh', '资产编号', 100, 1, 0),
  ('zcdb', 'zcmc', '资产名称', 110, 1, 1),
  ('zcdb', 'ggxh', '规格型号', 80, 1, 2),
  ('zcdb', 'syqk', '使用情况', 66, 1, 3),
  ('zcdb', 'dbrq', '调拨日期', 70, 1, 4),
  ('zcdb', 'dcbm', '调出部门', 100, 1, 5),
  ('zcdb', 'drbm', '调入部门', 100, 1, 6),
  ('zcdb', 'ycfdd', '原存放地点', 80, 1, 7),
  ('zcdb', 'xcfdd', '现存放地点', 80, 1, 8),
  ('zcdb', 'ybgry', '原保管人员', 76, 1, 9),
  ('zcdb', 'xbgry', '现保管人员', 76, 1, 10),
  ('zcdb', 'dbr', '调拨人', 76, 1, 11),
  ('zcdb', 'pzr', '批准人', 76, 1, 12),
  ('zcdb', 'bz', '备注', 100, 1, 13);

-- zcwx: repair records
INSERT INTO `fieldshow` (`table_name`, `field_name`, `f_name`, `f_width`, `is_show`, `index_id`) VALUES
  ('zcwx', 'zcbh', '资产编号', 100, 1, 0),
  ('zcwx', 'zcmc', '资产名称', 110, 1, 1),
  ('zcwx', 'ggxh', '规格型号', 80, 1, 2),
  ('zcwx', 'sybm', '使用部门', 90, 1, 3),
  ('zcwx', 'syqk', '使用情况', 66, 1, 4),
  ('zcwx', 'xlrq', '修理日期', 70, 1, 5),
  ('zcwx', 'xlyy', '修理原因', 120, 1, 6),
  ('zcwx', 'wxqk', '维修情况', 100, 1, 7),
  ('zcwx', 'wxfy', '维修费用', 76, 1, 8),
  ('zcwx', 'pjsm', '配件说明', 90, 1, 9),
  ('zcwx', 'pzr', '批准人', 76, 1, 10),
  ('zcwx', 'bz', '备注', 100, 1, 11);

SET SESSION sql_mode = @lumora_seed_sql_mode;
