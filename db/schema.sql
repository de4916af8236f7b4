-- Tables of the lumora database.
-- Applied once to an empty database (the database is chosen by the caller), followed by seed.sql.
-- Conventions:
--   text            VARCHAR(255) NOT NULL DEFAULT ''  (empty text is '', never NULL)
--   date            VARCHAR(10)  NOT NULL DEFAULT ''  ("yyyy-mm-dd", '' = no date)
--   date and time   VARCHAR(19)  NOT NULL DEFAULT ''  ("yyyy-mm-dd hh:mm:ss")
--   document number VARCHAR(14)  NOT NULL DEFAULT ''  (two letters + yyyymmdd + 4 digits)
--   draft key       VARCHAR(40)  NOT NULL DEFAULT ''  (document number + computer name)
--   quantity        INT          NOT NULL DEFAULT 0
--   money           DECIMAL(19,4) NOT NULL DEFAULT 0
--   flag            TINYINT(1)   NOT NULL DEFAULT 0
-- References between tables are stored as copied text; there are no foreign keys.
-- Codes that may be left empty (staff, item and supplier codes) are unique only when not empty:
-- an invisible generated column holds NULL for an empty code and carries the unique key.
-- Texts compare under utf8mb4_uca1400_nopad_as_ci: letter case, full-width and half-width forms
-- and the two kana scripts count as one; every other difference (rare characters outside the
-- basic plane, emoji, accents, trailing blanks) makes two values.

SET NAMES utf8mb4;
ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci;

-- Bookkeeping: the version of this schema; upgrade files raise it.
CREATE TABLE IF NOT EXISTS `schema_version` (
  `version` INT NOT NULL PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

INSERT INTO `schema_version` (`version`)
SELECT 12 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM `schema_version`);

-- One row per number series (asset numbers, each kind of document number). A save locks its
-- series' row until it commits, so two workstations never check and store one number at once.
-- Rows are made on first use; each claim counts up `claims`, so that every claim changes the row.
CREATE TABLE IF NOT EXISTS `number_series_lock` (
  `series` VARCHAR(64) NOT NULL PRIMARY KEY,
  `claims` BIGINT UNSIGNED NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One row per asset (`zcinfo.id`) that a lend, a change of a lend's quantity, a disposal or a
-- deletion has checked against its lends; each such save counts up `claims`, so that two of them
-- for one asset always write the same row.
CREATE TABLE IF NOT EXISTS `asset_lend_claim` (
  `zcinfo_id` INT NOT NULL PRIMARY KEY,
  `claims` BIGINT UNSIGNED NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- ---------------------------------------------------------------------------------------------
-- Operators, settings, login log, grid layouts, connected workstations
-- ---------------------------------------------------------------------------------------------

-- One operator (login user) with one flag per right.
CREATE TABLE IF NOT EXISTS `operator` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `czy` VARCHAR(255) NOT NULL DEFAULT '',
  `pass` VARCHAR(255) NOT NULL DEFAULT '',
  -- rights: system administration
  `xtgl_modi_pass` TINYINT(1) NOT NULL DEFAULT 0,
  `xtgl_add_edit_user` TINYINT(1) NOT NULL DEFAULT 0,
  `xtgl_setquanxian` TINYINT(1) NOT NULL DEFAULT 0,
  `xtgl_xtrz` TINYINT(1) NOT NULL DEFAULT 0,
  `xtgl_xtcs` TINYINT(1) NOT NULL DEFAULT 0,
  -- rights: base data
  `base_bmyg` TINYINT(1) NOT NULL DEFAULT 0,
  `base_bmyg_addbm` TINYINT(1) NOT NULL DEFAULT 0,
  `base_bmyg_editbm` TINYINT(1) NOT NULL DEFAULT 0,
  `base_bmyg_deletebm` TINYINT(1) NOT NULL DEFAULT 0,
  `base_bmyg_del_all_bm` TINYINT(1) NOT NULL DEFAULT 0,
  `base_bmyg_addyg` TINYINT(1) NOT NULL DEFAULT 0,
  `base_bmyg_edityg` TINYINT(1) NOT NULL DEFAULT 0,
  `base_bmyg_deleteyg` TINYINT(1) NOT NULL DEFAULT 0,
  `base_bmyg_inexcel` TINYINT(1) NOT NULL DEFAULT 0,
  `base_bmyg_report_designer` TINYINT(1) NOT NULL DEFAULT 0,
  `base_zclb` TINYINT(1) NOT NULL DEFAULT 0,
  `base_zclb_del_all` TINYINT(1) NOT NULL DEFAULT 0,
  `base_zcmc_set` TINYINT(1) NOT NULL DEFAULT 0,
  `base_cfdd_set` TINYINT(1) NOT NULL DEFAULT 0,
  `base_syqk_set` TINYINT(1) NOT NULL DEFAULT 0,
  `base_zjfs_set` TINYINT(1) NOT NULL DEFAULT 0,
  `base_jldw_set` TINYINT(1) NOT NULL DEFAULT 0,
  `base_qlfs_set` TINYINT(1) NOT NULL DEFAULT 0,
  `base_zdylb_set` TINYINT(1) NOT NULL DEFAULT 0,
  `base_zdy_set` TINYINT(1) NOT NULL DEFAULT 0,
  `base_gsxx_set` TINYINT(1) NOT NULL DEFAULT 0,
  -- rights: asset management
  `zcgl_addzc` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_copyaddzc` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_editzc` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zccf` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_deletezc` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zctp` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_batch_editzc` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_frominexcel` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcql` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcql_info` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcql_info_restore` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcql_info_del` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcql_info_designer_zcql` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcql_info_designer_single` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcql_info_designer_batch` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcjc` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcjc_info` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcjc_info_edit` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcjc_info_del` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcjc_info_designer_zcjc` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcjc_info_designer_single` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcjc_info_designer_batch` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcgh` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcgh_info` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcgh_info_del` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcgh_designer_info` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcgh_designer_single` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcdb` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcdb_info` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcdb_info_edit` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcdb_info_del` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcdb_info_designer_zcdb` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcdb_info_designer_single` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcdb_info_designer_batch` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcwx` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcwx_info` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcwx_info_edit` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcwx_info_del` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcwx_info_designer_info` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcwx_info_designer_single` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcpd` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcpd_csh` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcpd_indata` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcpd_save` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcpd_designer` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcpd_info` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcpd_info_del` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zcpd_info_designer` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zczj` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zczj_save` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zczj_designer_ptbb1` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zczj_designer_ptbb2` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zczj_designer_zcfl` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zczj_designer_sybm` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zczj_designer_zcfl_hz` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_zczj_designer_sybm_hz` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_fssb_add` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_fssb_copyadd` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_fssb_edit` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_fssb_delete` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_fssb_designer_wtmbqk` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_fssb_designer_barcode1` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_fssb_designer_barcode2` TINYINT(1) NOT NULL DEFAULT 0,
  `zcgl_fssb_designer_barcode3` TINYINT(1) NOT NULL DEFAULT 0,
  -- rights: statistics and reports
  `tjbb_zcslfx` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_zcbq_wtm` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_zcbq_barcode1` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_zcbq_barcode2` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_zcbq_barcode3` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_dak_one` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_dak_two` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_dak_three` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_dak_four` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_baseinfo` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_zcdq` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_currentzc_one` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_currentzc_two` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_fzprint` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_bbsj` TINYINT(1) NOT NULL DEFAULT 0,
  `tjbb_bbhf` TINYINT(1) NOT NULL DEFAULT 0,
  -- rights: consumables
  `dzyhp_wpgl` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_yhpfl` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_rklxset` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_cklxset` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_gyszl` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_rkdj` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_rkdj_addwp` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_rkinfo` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_rkinfo_fk` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_rkinfo_delete` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_rkinfo_designer_rkd` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_rkinfo_designer_rkdhz` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_rkinfo_designer_rkdinfo` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_ckdj` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_ckinfo` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_ckinfo_tk` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_ckinfo_delete` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_ckinfo_designer_ckd` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_ckinfo_designer_ckdhz` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_ckinfo_designer_ckdinfo` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_kcpd` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_pdinfo` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_pdinfo_delete` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_pdinfo_designer_pdd` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_pdinfo_designer_pddinfo` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_kctj` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_kctj_editcbj` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_kctj_kcalert` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_kctj_kcalert_edit` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_gysbill` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_gysyfk` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_gysyfk_fk` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_gysyfk_designer` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_gysytk` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_gysytk_tk` TINYINT(1) NOT NULL DEFAULT 0,
  `dzyhp_gysytk_designer` TINYINT(1) NOT NULL DEFAULT 0,
  KEY `ix_operator_czy` (`czy`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- The single row of shared settings.
CREATE TABLE IF NOT EXISTS `baseset` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `softname` VARCHAR(255) NOT NULL DEFAULT '',
  `gs_name` VARCHAR(255) NOT NULL DEFAULT '',
  `gs_dz` VARCHAR(255) NOT NULL DEFAULT '',
  `gs_fr` VARCHAR(255) NOT NULL DEFAULT '',
  `gs_lxr` VARCHAR(255) NOT NULL DEFAULT '',
  `gs_lxdh` VARCHAR(255) NOT NULL DEFAULT '',
  `gs_cz` VARCHAR(255) NOT NULL DEFAULT '',
  `gs_bz` VARCHAR(255) NOT NULL DEFAULT '',
  `zcid_first` VARCHAR(255) NOT NULL DEFAULT '',
  `zcid_mid` VARCHAR(255) NOT NULL DEFAULT '0000',
  `zcid_last` VARCHAR(255) NOT NULL DEFAULT '',
  `ZCID_Add` TINYINT(1) NOT NULL DEFAULT 0,
  `ygid_length` INT NOT NULL DEFAULT 1,
  `wpid_length` INT NOT NULL DEFAULT 1,
  `gysid_length` INT NOT NULL DEFAULT 1,
  `rz_alert` TINYINT(1) NOT NULL DEFAULT 0,
  `rz_alert_num` INT NOT NULL DEFAULT 10,
  `left_width` INT NOT NULL DEFAULT 200,
  `dzyhp_left_width` INT NOT NULL DEFAULT 209,
  `auto_backup` TINYINT(1) NOT NULL DEFAULT 0,
  `auto_backup_time` VARCHAR(32) NOT NULL DEFAULT '',
  `exit_back_hint` TINYINT(1) NOT NULL DEFAULT 0,
  -- backup folder; '123' means that no folder was chosen
  `backpath` VARCHAR(255) NOT NULL DEFAULT '123',
  `LastBackDate` VARCHAR(19) NOT NULL DEFAULT '',
  -- seconds to wait for a dump / a load; empty or not positive means 6 / 30
  `back1` INT NULL DEFAULT 6,
  `back2` INT NULL DEFAULT 30
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One login session.
CREATE TABLE IF NOT EXISTS `rizhi` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `login_name` VARCHAR(255) NOT NULL DEFAULT '',
  `in_time` VARCHAR(19) NOT NULL DEFAULT '',
  `out_time` VARCHAR(19) NOT NULL DEFAULT '',
  -- session mark: login time + ' ' + computer name
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_rizhi_session` (`login_name`, `bz`),
  KEY `ix_rizhi_in_time` (`in_time`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One column of one configurable grid; table_name is the grid's key.
CREATE TABLE IF NOT EXISTS `fieldshow` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `table_name` VARCHAR(255) NOT NULL DEFAULT '',
  `field_name` VARCHAR(255) NOT NULL DEFAULT '',
  `f_name` VARCHAR(255) NOT NULL DEFAULT '',
  `f_width` INT NOT NULL DEFAULT 0,
  `is_show` TINYINT(1) NOT NULL DEFAULT 1,
  `index_id` INT NOT NULL DEFAULT 0,
  KEY `ix_fieldshow_order` (`table_name`, `index_id`),
  KEY `ix_fieldshow_field` (`table_name`, `field_name`),
  KEY `ix_fieldshow_caption` (`table_name`, `f_name`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One connected workstation session (kept by the server).
CREATE TABLE IF NOT EXISTS `cstate` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Client_IP` VARCHAR(255) NOT NULL DEFAULT '',
  `Client_User` VARCHAR(255) NOT NULL DEFAULT '',
  `Client_Port` VARCHAR(255) NOT NULL DEFAULT '',
  `Client_InTime` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  KEY `ix_cstate_port` (`Client_IP`, `Client_Port`),
  KEY `ix_cstate_user` (`Client_IP`, `Client_User`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- ---------------------------------------------------------------------------------------------
-- Base data
-- ---------------------------------------------------------------------------------------------

-- One department (tree node). The id is given by the client (a child's id exceeds its parent's);
-- pid 0 = top level, -1 = the root row (id 0).
CREATE TABLE IF NOT EXISTS `bmfl` (
  `id` INT NOT NULL PRIMARY KEY,
  `bm_name` VARCHAR(255) NOT NULL DEFAULT '',
  `pid` INT NOT NULL DEFAULT 0,
  `haschild` TINYINT(1) NOT NULL DEFAULT 0,
  `last_bm` VARCHAR(255) NOT NULL DEFAULT '',
  -- the key when not empty (unique), NULL otherwise
  `last_bm_key` VARCHAR(255) AS (NULLIF(`last_bm`, '')) VIRTUAL INVISIBLE,
  UNIQUE KEY `uq_bmfl_last_bm` (`last_bm_key`),
  KEY `ix_bmfl_last_bm` (`last_bm`),
  KEY `ix_bmfl_pid` (`pid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One staff member (custodian).
CREATE TABLE IF NOT EXISTS `bgry` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ygbh` VARCHAR(255) NOT NULL DEFAULT '',
  `ygxm` VARCHAR(255) NOT NULL DEFAULT '',
  `xb` VARCHAR(255) NOT NULL DEFAULT '',
  `bmmc` VARCHAR(255) NOT NULL DEFAULT '',
  `lysj` VARCHAR(10) NOT NULL DEFAULT '',
  `sfzh` VARCHAR(255) NOT NULL DEFAULT '',
  `lxdh` VARCHAR(255) NOT NULL DEFAULT '',
  `sj` VARCHAR(255) NOT NULL DEFAULT '',
  `lxdz` VARCHAR(255) NOT NULL DEFAULT '',
  `sflz` TINYINT(1) NOT NULL DEFAULT 0,
  `lzsj` VARCHAR(10) NOT NULL DEFAULT '',
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  `pyjm` VARCHAR(255) NOT NULL DEFAULT '',
  -- the staff number when not empty (unique), NULL otherwise
  `ygbh_key` VARCHAR(255) AS (NULLIF(`ygbh`, '')) VIRTUAL INVISIBLE,
  UNIQUE KEY `uq_bgry_ygbh` (`ygbh_key`),
  KEY `ix_bgry_ygbh` (`ygbh`),
  KEY `ix_bgry_ygxm` (`ygxm`),
  KEY `ix_bgry_bmmc` (`bmmc`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- Dictionaries: one value each.
-- storage locations
CREATE TABLE IF NOT EXISTS `cfdd_set` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `cfdd` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_cfdd_set_cfdd` (`cfdd`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- usage states
CREATE TABLE IF NOT EXISTS `syqk_set` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `syqk` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_syqk_set_syqk` (`syqk`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- asset names
CREATE TABLE IF NOT EXISTS `zcmc_set` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zcmc` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_zcmc_set_zcmc` (`zcmc`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- acquisition ways
CREATE TABLE IF NOT EXISTS `zjfs_set` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zjfs` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_zjfs_set_zjfs` (`zjfs`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- units of measure
CREATE TABLE IF NOT EXISTS `jldw_set` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `jldw` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_jldw_set_jldw` (`jldw`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- disposal methods
CREATE TABLE IF NOT EXISTS `qlfs_set` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `qlfs` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_qlfs_set_qlfs` (`qlfs`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- stock-in types
CREATE TABLE IF NOT EXISTS `rklx_set` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `rklx` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_rklx_set_rklx` (`rklx`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- stock-out types
CREATE TABLE IF NOT EXISTS `cklx_set` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `cklx` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_cklx_set_cklx` (`cklx`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One asset category (tree node). The id is given by the client; pid 0 = top level, -1 = the
-- root row (id 0). lb_id is the category code, unique over the whole tree.
CREATE TABLE IF NOT EXISTS `zcfl` (
  `id` INT NOT NULL PRIMARY KEY,
  `lb_id` VARCHAR(255) NOT NULL DEFAULT '',
  `lb_name` VARCHAR(255) NOT NULL DEFAULT '',
  `pyjm` VARCHAR(255) NOT NULL DEFAULT '',
  `pid` INT NOT NULL DEFAULT 0,
  `haschild` TINYINT(1) NOT NULL DEFAULT 0,
  `last_lb` VARCHAR(255) NOT NULL DEFAULT '',
  -- the code when not empty (unique), NULL otherwise (the root row)
  `lb_id_key` VARCHAR(255) AS (NULLIF(`lb_id`, '')) VIRTUAL INVISIBLE,
  UNIQUE KEY `uq_zcfl_lb_id` (`lb_id_key`),
  KEY `ix_zcfl_lb_id` (`lb_id`),
  KEY `ix_zcfl_last_lb` (`last_lb`),
  KEY `ix_zcfl_pid` (`pid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- Custom lists 1 to 4: one value each, copied into zcinfo.zdylb1 .. zdylb4.
CREATE TABLE IF NOT EXISTS `zdy1` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zdy1` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_zdy1_zdy1` (`zdy1`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

CREATE TABLE IF NOT EXISTS `zdy2` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zdy2` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_zdy2_zdy2` (`zdy2`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

CREATE TABLE IF NOT EXISTS `zdy3` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zdy3` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_zdy3_zdy3` (`zdy3`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

CREATE TABLE IF NOT EXISTS `zdy4` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zdy4` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_zdy4_zdy4` (`zdy4`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- Caption of one custom column of zcinfo (zd names the column).
CREATE TABLE IF NOT EXISTS `zdsz` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zd` VARCHAR(255) NOT NULL DEFAULT '',
  `old_name` VARCHAR(255) NOT NULL DEFAULT '',
  `new_name` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_zdsz_zd` (`zd`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One city: province, area code and postal code.
CREATE TABLE IF NOT EXISTS `ybqh` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `province` VARCHAR(20) NOT NULL DEFAULT '',
  `city` VARCHAR(255) NOT NULL DEFAULT '',
  `tel_id` VARCHAR(255) NOT NULL DEFAULT '',
  `post_id` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_ybqh_city` (`province`, `city`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- ---------------------------------------------------------------------------------------------
-- Asset register
-- ---------------------------------------------------------------------------------------------

-- One asset (the asset card). zcbh is the asset number.
CREATE TABLE IF NOT EXISTS `zcinfo` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zcbh` VARCHAR(255) NOT NULL DEFAULT '',
  `zcmc` VARCHAR(255) NOT NULL DEFAULT '',
  `ggxh` VARCHAR(255) NOT NULL DEFAULT '',
  -- category: lb_id + '.' + lb_name
  `zcfl` VARCHAR(255) NOT NULL DEFAULT '',
  `xxpz` VARCHAR(255) NOT NULL DEFAULT '',
  `gbbm` VARCHAR(255) NOT NULL DEFAULT '',
  `sccj` VARCHAR(255) NOT NULL DEFAULT '',
  `ccrq` VARCHAR(10) NOT NULL DEFAULT '',
  `zjfs` VARCHAR(255) NOT NULL DEFAULT '',
  -- department path
  `sybm` VARCHAR(255) NOT NULL DEFAULT '',
  `syqk` VARCHAR(255) NOT NULL DEFAULT '',
  `cfdd` VARCHAR(255) NOT NULL DEFAULT '',
  `bgry` VARCHAR(255) NOT NULL DEFAULT '',
  `gzrq` VARCHAR(10) NOT NULL DEFAULT '',
  `zcsl` INT NOT NULL DEFAULT 1,
  `jldw` VARCHAR(255) NOT NULL DEFAULT '',
  `dj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `yz` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `ljzj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `jz` DECIMAL(19,4) NOT NULL DEFAULT 0,
  -- residual rate in percent
  `jczl` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `zjff` VARCHAR(255) NOT NULL DEFAULT '不计提折旧',
  `yjsynx` INT NOT NULL DEFAULT 1,
  `bz` TEXT NOT NULL DEFAULT '',
  `djrq` VARCHAR(10) NOT NULL DEFAULT '',
  `djr` VARCHAR(255) NOT NULL DEFAULT '',
  `zdylb1` VARCHAR(255) NOT NULL DEFAULT '',
  `zdylb2` VARCHAR(255) NOT NULL DEFAULT '',
  `zdylb3` VARCHAR(255) NOT NULL DEFAULT '',
  `zdylb4` VARCHAR(255) NOT NULL DEFAULT '',
  `zdywb1` VARCHAR(255) NOT NULL DEFAULT '',
  `zdywb2` VARCHAR(255) NOT NULL DEFAULT '',
  `zdywb3` VARCHAR(255) NOT NULL DEFAULT '',
  `zdywb4` VARCHAR(255) NOT NULL DEFAULT '',
  `zdysz1` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `zdysz2` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `zdysz3` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `zdysz4` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `zdyrq1` VARCHAR(10) NOT NULL DEFAULT '',
  `zdyrq2` VARCHAR(10) NOT NULL DEFAULT '',
  `zdyrq3` VARCHAR(10) NOT NULL DEFAULT '',
  UNIQUE KEY `uq_zcinfo_zcbh` (`zcbh`),
  KEY `ix_zcinfo_sybm` (`sybm`),
  KEY `ix_zcinfo_zcfl` (`zcfl`),
  KEY `ix_zcinfo_bgry` (`bgry`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One photo of an asset (the asset need not be saved yet).
CREATE TABLE IF NOT EXISTS `zctp` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zcbh` VARCHAR(255) NOT NULL DEFAULT '',
  `tpmc` VARCHAR(255) NOT NULL DEFAULT '',
  `photo` LONGBLOB NULL,
  -- "jpg" or "bmp"
  `photo_type` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_zctp_zcbh` (`zcbh`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One accessory of an asset (fzcbh = the parent asset's number).
CREATE TABLE IF NOT EXISTS `zc_fssb` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `fzcbh` VARCHAR(255) NOT NULL DEFAULT '',
  `szcbh` VARCHAR(255) NOT NULL DEFAULT '',
  `szcmc` VARCHAR(255) NOT NULL DEFAULT '',
  `sggxh` VARCHAR(255) NOT NULL DEFAULT '',
  `sjldw` VARCHAR(255) NOT NULL DEFAULT '',
  `sdj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `ssl` INT NOT NULL DEFAULT 0,
  `szje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `sdjrq` VARCHAR(10) NOT NULL DEFAULT '',
  `sbz` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_zc_fssb_fzcbh` (`fzcbh`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- ---------------------------------------------------------------------------------------------
-- Asset movements
-- ---------------------------------------------------------------------------------------------

-- One outstanding lend of one asset; jc_id is shared by the assets of one lend document.
CREATE TABLE IF NOT EXISTS `zc_jc` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zcbh` VARCHAR(255) NOT NULL DEFAULT '',
  `jcrq` VARCHAR(10) NOT NULL DEFAULT '',
  `jcr` VARCHAR(255) NOT NULL DEFAULT '',
  `jybm` VARCHAR(255) NOT NULL DEFAULT '',
  `jyr` VARCHAR(255) NOT NULL DEFAULT '',
  `jysl` INT NOT NULL DEFAULT 0,
  `pzr` VARCHAR(255) NOT NULL DEFAULT '',
  -- planned return date: NULL when none was given (not overdue), '' is overdue
  `nhrq` VARCHAR(10) NULL DEFAULT NULL,
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  `jc_id` VARCHAR(14) NOT NULL DEFAULT '',
  KEY `ix_zc_jc_zcbh` (`zcbh`),
  KEY `ix_zc_jc_jc_id` (`jc_id`),
  KEY `ix_zc_jc_jcrq` (`jcrq`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One returned lend; gh_id is shared by the lends returned in one save.
CREATE TABLE IF NOT EXISTS `zc_gh` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zcbh` VARCHAR(255) NOT NULL DEFAULT '',
  `jcrq` VARCHAR(10) NOT NULL DEFAULT '',
  `jcr` VARCHAR(255) NOT NULL DEFAULT '',
  `jybm` VARCHAR(255) NOT NULL DEFAULT '',
  `jyr` VARCHAR(255) NOT NULL DEFAULT '',
  `jysl` INT NOT NULL DEFAULT 0,
  `jcpzr` VARCHAR(255) NOT NULL DEFAULT '',
  -- planned return date of the lend, copied as it was (may be NULL)
  `nhrq` VARCHAR(10) NULL DEFAULT '',
  `ghrq` VARCHAR(10) NOT NULL DEFAULT '',
  `zxr` VARCHAR(255) NOT NULL DEFAULT '',
  `zxpzr` VARCHAR(255) NOT NULL DEFAULT '',
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  `gh_id` VARCHAR(14) NOT NULL DEFAULT '',
  KEY `ix_zc_gh_zcbh` (`zcbh`),
  KEY `ix_zc_gh_gh_id` (`gh_id`),
  KEY `ix_zc_gh_ghrq` (`ghrq`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One asset in one transfer document; db_id is shared by the assets of one document.
CREATE TABLE IF NOT EXISTS `zc_db` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zcbh` VARCHAR(255) NOT NULL DEFAULT '',
  `dbrq` VARCHAR(10) NOT NULL DEFAULT '',
  `dcbm` VARCHAR(255) NOT NULL DEFAULT '',
  `drbm` VARCHAR(255) NOT NULL DEFAULT '',
  `ycfdd` VARCHAR(255) NOT NULL DEFAULT '',
  `xcfdd` VARCHAR(255) NOT NULL DEFAULT '',
  `ybgry` VARCHAR(255) NOT NULL DEFAULT '',
  `xbgry` VARCHAR(255) NOT NULL DEFAULT '',
  `dbr` VARCHAR(255) NOT NULL DEFAULT '',
  `pzr` VARCHAR(255) NOT NULL DEFAULT '',
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  `db_id` VARCHAR(14) NOT NULL DEFAULT '',
  KEY `ix_zc_db_zcbh` (`zcbh`),
  KEY `ix_zc_db_db_id` (`db_id`),
  KEY `ix_zc_db_dbrq` (`dbrq`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One disposal of one asset; ql_id is shared by the assets of one document; qlzcinfo_id names
-- the archived card this disposal made (NULL: recorded before the link and not told apart).
CREATE TABLE IF NOT EXISTS `zc_ql` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zcbh` VARCHAR(255) NOT NULL DEFAULT '',
  `qlrq` VARCHAR(10) NOT NULL DEFAULT '',
  `qlfs` VARCHAR(255) NOT NULL DEFAULT '',
  `qlr` VARCHAR(255) NOT NULL DEFAULT '',
  `pzr` VARCHAR(255) NOT NULL DEFAULT '',
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  `ql_id` VARCHAR(14) NOT NULL DEFAULT '',
  `qlzcinfo_id` INT NULL DEFAULT NULL,
  KEY `ix_zc_ql_zcbh` (`zcbh`),
  KEY `ix_zc_ql_qlzcinfo_id` (`qlzcinfo_id`),
  KEY `ix_zc_ql_ql_id` (`ql_id`),
  KEY `ix_zc_ql_qlrq` (`qlrq`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- The archived card of a disposed asset: the columns of zcinfo, in the same order.
CREATE TABLE IF NOT EXISTS `qlzcinfo` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zcbh` VARCHAR(255) NOT NULL DEFAULT '',
  `zcmc` VARCHAR(255) NOT NULL DEFAULT '',
  `ggxh` VARCHAR(255) NOT NULL DEFAULT '',
  -- category: lb_id + '.' + lb_name
  `zcfl` VARCHAR(255) NOT NULL DEFAULT '',
  `xxpz` VARCHAR(255) NOT NULL DEFAULT '',
  `gbbm` VARCHAR(255) NOT NULL DEFAULT '',
  `sccj` VARCHAR(255) NOT NULL DEFAULT '',
  `ccrq` VARCHAR(10) NOT NULL DEFAULT '',
  `zjfs` VARCHAR(255) NOT NULL DEFAULT '',
  -- department path
  `sybm` VARCHAR(255) NOT NULL DEFAULT '',
  `syqk` VARCHAR(255) NOT NULL DEFAULT '',
  `cfdd` VARCHAR(255) NOT NULL DEFAULT '',
  `bgry` VARCHAR(255) NOT NULL DEFAULT '',
  `gzrq` VARCHAR(10) NOT NULL DEFAULT '',
  `zcsl` INT NOT NULL DEFAULT 1,
  `jldw` VARCHAR(255) NOT NULL DEFAULT '',
  `dj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `yz` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `ljzj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `jz` DECIMAL(19,4) NOT NULL DEFAULT 0,
  -- residual rate in percent
  `jczl` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `zjff` VARCHAR(255) NOT NULL DEFAULT '不计提折旧',
  `yjsynx` INT NOT NULL DEFAULT 1,
  `bz` TEXT NOT NULL DEFAULT '',
  `djrq` VARCHAR(10) NOT NULL DEFAULT '',
  `djr` VARCHAR(255) NOT NULL DEFAULT '',
  `zdylb1` VARCHAR(255) NOT NULL DEFAULT '',
  `zdylb2` VARCHAR(255) NOT NULL DEFAULT '',
  `zdylb3` VARCHAR(255) NOT NULL DEFAULT '',
  `zdylb4` VARCHAR(255) NOT NULL DEFAULT '',
  `zdywb1` VARCHAR(255) NOT NULL DEFAULT '',
  `zdywb2` VARCHAR(255) NOT NULL DEFAULT '',
  `zdywb3` VARCHAR(255) NOT NULL DEFAULT '',
  `zdywb4` VARCHAR(255) NOT NULL DEFAULT '',
  `zdysz1` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `zdysz2` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `zdysz3` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `zdysz4` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `zdyrq1` VARCHAR(10) NOT NULL DEFAULT '',
  `zdyrq2` VARCHAR(10) NOT NULL DEFAULT '',
  `zdyrq3` VARCHAR(10) NOT NULL DEFAULT '',
  KEY `ix_qlzcinfo_zcbh` (`zcbh`, `zcmc`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One repair of an asset.
CREATE TABLE IF NOT EXISTS `zc_wx` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zcbh` VARCHAR(255) NOT NULL DEFAULT '',
  `xlrq` VARCHAR(10) NOT NULL DEFAULT '',
  `xlyy` VARCHAR(255) NOT NULL DEFAULT '',
  `wxqk` VARCHAR(255) NOT NULL DEFAULT '',
  `wxfy` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `pjsm` VARCHAR(255) NOT NULL DEFAULT '',
  `pzr` VARCHAR(255) NOT NULL DEFAULT '',
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_zc_wx_zcbh` (`zcbh`),
  KEY `ix_zc_wx_xlrq` (`xlrq`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- ---------------------------------------------------------------------------------------------
-- Depreciation and stock-take
-- ---------------------------------------------------------------------------------------------

-- One asset of a workstation's latest depreciation result, keyed by the workstation and the
-- asset's id: a workstation's rows are one range of the key.
CREATE TABLE IF NOT EXISTS `zc_zj` (
  -- the workstation that computed it
  `computer_name` VARCHAR(64) NOT NULL DEFAULT '',
  -- zcinfo.id
  `zcinfo_id` INT NOT NULL DEFAULT 0,
  -- months and year of service at the month computed
  `yf` INT NOT NULL DEFAULT 0,
  `nf` INT NOT NULL DEFAULT 0,
  `byzj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `ljzj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `jz` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `cz` DECIMAL(19,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (`computer_name`, `zcinfo_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One asset of one saved stock-take.
CREATE TABLE IF NOT EXISTS `zc_pd_info` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `zcbh` VARCHAR(255) NOT NULL DEFAULT '',
  `zcsl` INT NOT NULL DEFAULT 0,
  `pdsl` INT NOT NULL DEFAULT 0,
  `yksl` INT NOT NULL DEFAULT 0,
  `pdrq` VARCHAR(10) NOT NULL DEFAULT '',
  `pdr` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_zc_pd_info_zcbh` (`zcbh`),
  KEY `ix_zc_pd_info_pdrq` (`pdrq`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- ---------------------------------------------------------------------------------------------
-- Consumables: catalogue, suppliers, stock counts
-- ---------------------------------------------------------------------------------------------

-- One consumable item; kcsl is the stock, cbj the moving-average cost.
CREATE TABLE IF NOT EXISTS `dzyhp` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `wpbh` VARCHAR(255) NOT NULL DEFAULT '',
  `wpmc` VARCHAR(255) NOT NULL DEFAULT '',
  `pyjm` VARCHAR(255) NOT NULL DEFAULT '',
  `txm` VARCHAR(255) NOT NULL DEFAULT '',
  -- category name (dzyhpfl.fl_name) or ''
  `wpfl` VARCHAR(255) NOT NULL DEFAULT '',
  `ggxh` VARCHAR(255) NOT NULL DEFAULT '',
  `dw` VARCHAR(255) NOT NULL DEFAULT '',
  `cd` VARCHAR(255) NOT NULL DEFAULT '',
  `ysdj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `kcsl` INT NOT NULL DEFAULT 0,
  `kcsx` INT NOT NULL DEFAULT 0,
  `kcxx` INT NOT NULL DEFAULT 0,
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  `cbj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  -- the item code when not empty (unique), NULL otherwise
  `wpbh_key` VARCHAR(255) AS (NULLIF(`wpbh`, '')) VIRTUAL INVISIBLE,
  UNIQUE KEY `uq_dzyhp_wpbh` (`wpbh_key`),
  KEY `ix_dzyhp_wpbh` (`wpbh`),
  KEY `ix_dzyhp_wpfl` (`wpfl`),
  KEY `ix_dzyhp_txm` (`txm`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One consumables category (tree node). The id is given by the client; pid -1 = the root row.
-- The name is unique: items carry their category by name.
CREATE TABLE IF NOT EXISTS `dzyhpfl` (
  `id` INT NOT NULL PRIMARY KEY,
  `fl_name` VARCHAR(255) NOT NULL DEFAULT '',
  `pyjm` VARCHAR(255) NOT NULL DEFAULT '',
  `pid` INT NOT NULL DEFAULT 0,
  KEY `ix_dzyhpfl_fl_name` (`fl_name`),
  UNIQUE KEY `uq_dzyhpfl_fl_name` (`fl_name`),
  KEY `ix_dzyhpfl_pid` (`pid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One supplier; bh is the supplier code (documents carry it as gysbh).
CREATE TABLE IF NOT EXISTS `gyszl` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `bh` VARCHAR(255) NOT NULL DEFAULT '',
  `mc` VARCHAR(255) NOT NULL DEFAULT '',
  `pyjm` VARCHAR(255) NOT NULL DEFAULT '',
  `lxr` VARCHAR(255) NOT NULL DEFAULT '',
  `lxdh` VARCHAR(255) NOT NULL DEFAULT '',
  `sj` VARCHAR(255) NOT NULL DEFAULT '',
  `cz` VARCHAR(255) NOT NULL DEFAULT '',
  `lxdz` VARCHAR(255) NOT NULL DEFAULT '',
  `yhzh` VARCHAR(255) NOT NULL DEFAULT '',
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  -- the supplier code when not empty (unique), NULL otherwise
  `bh_key` VARCHAR(255) AS (NULLIF(`bh`, '')) VIRTUAL INVISIBLE,
  UNIQUE KEY `uq_gyszl_bh` (`bh_key`),
  KEY `ix_gyszl_bh` (`bh`),
  KEY `ix_gyszl_mc` (`mc`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One saved stock-count document (header).
CREATE TABLE IF NOT EXISTS `pdd` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `pddh` VARCHAR(14) NOT NULL DEFAULT '',
  `pdrq` VARCHAR(10) NOT NULL DEFAULT '',
  `pdr` VARCHAR(255) NOT NULL DEFAULT '',
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  `czy` VARCHAR(255) NOT NULL DEFAULT '',
  UNIQUE KEY `uq_pdd_pddh` (`pddh`),
  KEY `ix_pdd_pdrq` (`pdrq`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One line of a stock-count document; on a draft pdid_bak holds the draft key.
CREATE TABLE IF NOT EXISTS `pdinfo` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `pddh` VARCHAR(14) NOT NULL DEFAULT '',
  `wpbh` VARCHAR(255) NOT NULL DEFAULT '',
  `wpmc` VARCHAR(255) NOT NULL DEFAULT '',
  `ggxh` VARCHAR(255) NOT NULL DEFAULT '',
  `txm` VARCHAR(255) NOT NULL DEFAULT '',
  `wpfl` VARCHAR(255) NOT NULL DEFAULT '',
  `dw` VARCHAR(255) NOT NULL DEFAULT '',
  `cbj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `kcsl` INT NOT NULL DEFAULT 0,
  `pdsl` INT NOT NULL DEFAULT 0,
  `yksl` INT NOT NULL DEFAULT 0,
  `ykje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `pdid_bak` VARCHAR(40) NOT NULL DEFAULT '',
  KEY `ix_pdinfo_pddh` (`pddh`),
  KEY `ix_pdinfo_pdid_bak` (`pdid_bak`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One line of a stock-in document; on a draft rkid_bak holds the draft key.
CREATE TABLE IF NOT EXISTS `rkinfo` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `rkdh` VARCHAR(14) NOT NULL DEFAULT '',
  `wpbh` VARCHAR(255) NOT NULL DEFAULT '',
  `wpmc` VARCHAR(255) NOT NULL DEFAULT '',
  `ggxh` VARCHAR(255) NOT NULL DEFAULT '',
  `dw` VARCHAR(255) NOT NULL DEFAULT '',
  `dj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `sl` INT NOT NULL DEFAULT 0,
  `zje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `rkid_bak` VARCHAR(40) NOT NULL DEFAULT '',
  KEY `ix_rkinfo_rkdh` (`rkdh`),
  KEY `ix_rkinfo_rkid_bak` (`rkid_bak`),
  KEY `ix_rkinfo_wpbh` (`wpbh`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One line of a stock-out document; on a draft ckid_bak holds the draft key.
CREATE TABLE IF NOT EXISTS `ckinfo` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ckdh` VARCHAR(14) NOT NULL DEFAULT '',
  `wpbh` VARCHAR(255) NOT NULL DEFAULT '',
  `wpmc` VARCHAR(255) NOT NULL DEFAULT '',
  `ggxh` VARCHAR(255) NOT NULL DEFAULT '',
  `dw` VARCHAR(255) NOT NULL DEFAULT '',
  `dj` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `sl` INT NOT NULL DEFAULT 0,
  `zje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `ckid_bak` VARCHAR(40) NOT NULL DEFAULT '',
  KEY `ix_ckinfo_ckdh` (`ckdh`),
  KEY `ix_ckinfo_ckid_bak` (`ckid_bak`),
  KEY `ix_ckinfo_wpbh` (`wpbh`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- ---------------------------------------------------------------------------------------------
-- Consumables: stock documents and supplier accounts
-- ---------------------------------------------------------------------------------------------

-- One saved stock-in document (header); yfje payable, yf paid, wfje unpaid.
CREATE TABLE IF NOT EXISTS `rkd` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `rkdh` VARCHAR(14) NOT NULL DEFAULT '',
  -- supplier code and name; '' = no supplier
  `gysbh` VARCHAR(255) NOT NULL DEFAULT '',
  `gysmc` VARCHAR(255) NOT NULL DEFAULT '',
  `rkrq` VARCHAR(10) NOT NULL DEFAULT '',
  `fkfs` VARCHAR(255) NOT NULL DEFAULT '',
  `rklx` VARCHAR(255) NOT NULL DEFAULT '',
  `jsr` VARCHAR(255) NOT NULL DEFAULT '',
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  `czy` VARCHAR(255) NOT NULL DEFAULT '',
  `yfje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `yf` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `wfje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  UNIQUE KEY `uq_rkd_rkdh` (`rkdh`),
  KEY `ix_rkd_rkrq` (`rkrq`),
  KEY `ix_rkd_gysbh` (`gysbh`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One saved stock-out document (header); ytje refundable, yt refunded, wtje outstanding.
CREATE TABLE IF NOT EXISTS `ckd` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ckdh` VARCHAR(14) NOT NULL DEFAULT '',
  `ckrq` VARCHAR(10) NOT NULL DEFAULT '',
  -- supplier code and name; '' for an issue to a department
  `gysbh` VARCHAR(255) NOT NULL DEFAULT '',
  `gysmc` VARCHAR(255) NOT NULL DEFAULT '',
  `cklx` VARCHAR(255) NOT NULL DEFAULT '',
  `lybm` VARCHAR(255) NOT NULL DEFAULT '',
  `lyr` VARCHAR(255) NOT NULL DEFAULT '',
  `jsr` VARCHAR(255) NOT NULL DEFAULT '',
  `tkfs` VARCHAR(255) NOT NULL DEFAULT '',
  `ytje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `yt` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `wtje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  `czy` VARCHAR(255) NOT NULL DEFAULT '',
  UNIQUE KEY `uq_ckd_ckdh` (`ckdh`),
  KEY `ix_ckd_ckrq` (`ckrq`),
  KEY `ix_ckd_gysbh` (`gysbh`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One payment to a supplier (fkdh = payment number, rkdh = the stock-in document paid).
CREATE TABLE IF NOT EXISTS `gysyfkinfo` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `fkdh` VARCHAR(14) NOT NULL DEFAULT '',
  `fkrq` VARCHAR(10) NOT NULL DEFAULT '',
  `rklx` VARCHAR(255) NOT NULL DEFAULT '',
  `gysbh` VARCHAR(255) NOT NULL DEFAULT '',
  `gysmc` VARCHAR(255) NOT NULL DEFAULT '',
  `fkje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `jsr` VARCHAR(255) NOT NULL DEFAULT '',
  `czy` VARCHAR(255) NOT NULL DEFAULT '',
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  `rkdh` VARCHAR(14) NOT NULL DEFAULT '',
  KEY `ix_gysyfkinfo_rkdh` (`rkdh`),
  KEY `ix_gysyfkinfo_fkdh` (`fkdh`),
  KEY `ix_gysyfkinfo_fkrq` (`fkrq`),
  KEY `ix_gysyfkinfo_gysbh` (`gysbh`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- One refund from a supplier (tkdh = refund number, ckdh = the stock-out document refunded).
CREATE TABLE IF NOT EXISTS `gysytkinfo` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `tkdh` VARCHAR(14) NOT NULL DEFAULT '',
  `tkrq` VARCHAR(10) NOT NULL DEFAULT '',
  `ckdh` VARCHAR(14) NOT NULL DEFAULT '',
  `cklx` VARCHAR(255) NOT NULL DEFAULT '',
  `gysbh` VARCHAR(255) NOT NULL DEFAULT '',
  `gysmc` VARCHAR(255) NOT NULL DEFAULT '',
  `tkje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `jsr` VARCHAR(255) NOT NULL DEFAULT '',
  `czy` VARCHAR(255) NOT NULL DEFAULT '',
  `bz` VARCHAR(255) NOT NULL DEFAULT '',
  KEY `ix_gysytkinfo_ckdh` (`ckdh`),
  KEY `ix_gysytkinfo_tkdh` (`tkdh`),
  KEY `ix_gysytkinfo_tkrq` (`tkrq`),
  KEY `ix_gysytkinfo_gysbh` (`gysbh`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

-- Running account of one supplier: payable / paid / unpaid and refundable / refunded / outstanding.
CREATE TABLE IF NOT EXISTS `gysyfyt` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `gysbh` VARCHAR(255) NOT NULL DEFAULT '',
  `gysmc` VARCHAR(255) NOT NULL DEFAULT '',
  `yfje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `yf` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `wfje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `ytje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `yt` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `wtje` DECIMAL(19,4) NOT NULL DEFAULT 0,
  UNIQUE KEY `uq_gysyfyt_gysbh` (`gysbh`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;
