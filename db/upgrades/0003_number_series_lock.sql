-- One row per number series (asset numbers, each kind of document number). A save locks its
-- series' row until it commits, so two workstations never check and store one number at once.
-- Rows are made on first use.
CREATE TABLE IF NOT EXISTS `number_series_lock` (
  `series` VARCHAR(64) NOT NULL PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

UPDATE schema_version SET version = 3 WHERE version < 3;
