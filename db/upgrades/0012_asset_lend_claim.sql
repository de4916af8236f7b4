-- One row per asset that a lend, a change of a lend's quantity, a disposal or a deletion has
-- checked against its lends; each such save counts up `claims`, so that two of them for one asset
-- always write the same row (the nodes of a cluster then see them conflict).
CREATE TABLE IF NOT EXISTS `asset_lend_claim` (
  `zcinfo_id` INT NOT NULL PRIMARY KEY,
  `claims` BIGINT UNSIGNED NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;

UPDATE schema_version SET version = 12 WHERE version < 12;
