-- A depreciation result row is keyed by its workstation and its asset's id instead of an
-- auto-increment number with two indexes on texts: a workstation's rows are one range of the
-- key, replaced and read without rewriting another index, and found by the asset's id.
-- The rows are results to compute again: those of the former shape are dropped.
ALTER TABLE `zc_zj` ADD COLUMN IF NOT EXISTS `zcinfo_id` INT NOT NULL DEFAULT 0 AFTER `computer_name`;
DELETE FROM `zc_zj` WHERE `zcinfo_id` = 0;
ALTER TABLE `zc_zj` DROP INDEX IF EXISTS `ix_zc_zj_zcbh`, DROP INDEX IF EXISTS `ix_zc_zj_computer_name`,
  DROP COLUMN IF EXISTS `zcbh`, DROP COLUMN IF EXISTS `id`,
  ADD PRIMARY KEY IF NOT EXISTS (`computer_name`, `zcinfo_id`);

UPDATE schema_version SET version = 10 WHERE version < 10;
