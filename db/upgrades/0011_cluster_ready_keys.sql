-- Every table has a primary key (a database cluster replicates rows by it): schema_version keeps
-- its one row, the newest version, as its key.
DELETE FROM `schema_version`
 WHERE `version` < (SELECT m.v FROM (SELECT MAX(`version`) AS v FROM `schema_version`) m);
SET @surplus := (SELECT COUNT(*) - 1 FROM `schema_version`);
SET @trim := IF(@surplus > 0, CONCAT('DELETE FROM `schema_version` LIMIT ', @surplus), 'DO 0');
PREPARE trim_versions FROM @trim;
EXECUTE trim_versions;
DEALLOCATE PREPARE trim_versions;
SET @version_key := (SELECT IF(COUNT(*) = 0, 'ALTER TABLE `schema_version` ADD PRIMARY KEY (`version`)', 'DO 0')
                       FROM information_schema.TABLE_CONSTRAINTS
                      WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'schema_version'
                        AND CONSTRAINT_TYPE = 'PRIMARY KEY');
PREPARE version_key FROM @version_key;
EXECUTE version_key;
DEALLOCATE PREPARE version_key;

-- Each claim of a number series changes its lock row, so that the nodes of a cluster see two
-- claims of one series conflict.
ALTER TABLE `number_series_lock` ADD COLUMN IF NOT EXISTS `claims` BIGINT UNSIGNED NOT NULL DEFAULT 0;

UPDATE schema_version SET version = 11 WHERE version < 11;
