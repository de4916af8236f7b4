-- Each workstation keeps its own depreciation result: a computation or an opened window on one
-- workstation no longer replaces or empties what another one lists, searches, prints and saves.
-- The month (yf) and year (nf) of service of each row are kept with its figures.
ALTER TABLE `zc_zj` ADD COLUMN IF NOT EXISTS `computer_name` VARCHAR(64) NOT NULL DEFAULT '' AFTER `id`;
ALTER TABLE `zc_zj` ADD COLUMN IF NOT EXISTS `yf` INT NOT NULL DEFAULT 0 AFTER `zcbh`;
ALTER TABLE `zc_zj` ADD COLUMN IF NOT EXISTS `nf` INT NOT NULL DEFAULT 0 AFTER `yf`;
-- Only on the table of the former shape: a table created by a newer schema has no zcbh.
SET @lumora_sql = IF((SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = DATABASE()
                        AND table_name = 'zc_zj' AND column_name = 'zcbh') > 0,
  'CREATE INDEX IF NOT EXISTS `ix_zc_zj_computer_name` ON `zc_zj` (`computer_name`, `zcbh`)', 'DO 0');
PREPARE lumora_statement FROM @lumora_sql;
EXECUTE lumora_statement;
DEALLOCATE PREPARE lumora_statement;

-- The rows of the shared result belong to no workstation.
DELETE FROM `zc_zj` WHERE `computer_name` = '';

UPDATE schema_version SET version = 7 WHERE version < 7;
