-- A department's key (parent name "/" own name) names one department only, so two
-- workstations adding the same department at once cannot both succeed.
ALTER TABLE `bmfl` ADD COLUMN IF NOT EXISTS `last_bm_key` VARCHAR(255) AS (NULLIF(`last_bm`, '')) VIRTUAL INVISIBLE;
CREATE UNIQUE INDEX IF NOT EXISTS `uq_bmfl_last_bm` ON `bmfl` (`last_bm_key`);

UPDATE schema_version SET version = 4 WHERE version < 4;
