-- A category code names one category only, so two workstations adding the same code at once
-- cannot both succeed. The root row's empty code stays outside the key.
ALTER TABLE `zcfl` ADD COLUMN IF NOT EXISTS `lb_id_key` VARCHAR(255) AS (NULLIF(`lb_id`, '')) VIRTUAL INVISIBLE;
CREATE UNIQUE INDEX IF NOT EXISTS `uq_zcfl_lb_id` ON `zcfl` (`lb_id_key`);

UPDATE schema_version SET version = 5 WHERE version < 5;
