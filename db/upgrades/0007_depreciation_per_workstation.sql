-- Each workstation keeps its own depreciation result: a computation or an opened window on one
-- workstation no longer replaces or empties what another one lists, searches, prints and saves.
-- The month (yf) and year (nf) of service of each row are kept with its figures.
ALTER TABLE `zc_zj` ADD COLUMN IF NOT EXISTS `computer_name` VARCHAR(64) NOT NULL DEFAULT '' AFTER `id`;
ALTER TABLE `zc_zj` ADD COLUMN IF NOT EXISTS `yf` INT NOT NULL DEFAULT 0 AFTER `zcbh`;
ALTER TABLE `zc_zj` ADD COLUMN IF NOT EXISTS `nf` INT NOT NULL DEFAULT 0 AFTER `yf`;
-- A result table already in its later shape (a restore creates missing tables new) gets the
-- number column back for this index; the later upgrade takes both away again.
ALTER TABLE `zc_zj` ADD COLUMN IF NOT EXISTS `zcbh` VARCHAR(255) NOT NULL DEFAULT '';
CREATE INDEX IF NOT EXISTS `ix_zc_zj_computer_name` ON `zc_zj` (`computer_name`, `zcbh`);

-- The rows of the shared result belong to no workstation.
DELETE FROM `zc_zj` WHERE `computer_name` = '';

UPDATE schema_version SET version = 7 WHERE version < 7;
