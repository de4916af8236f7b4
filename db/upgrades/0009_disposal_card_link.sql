-- A disposal names its own archived card: an asset number can be disposed of, reused and
-- disposed of again, so the number alone cannot tell two archived cards apart.

ALTER TABLE `zc_ql` ADD COLUMN IF NOT EXISTS `qlzcinfo_id` INT NULL DEFAULT NULL;
CREATE INDEX IF NOT EXISTS `ix_zc_ql_qlzcinfo_id` ON `zc_ql` (`qlzcinfo_id`);

-- Disposals recorded before the link: where one disposal and one archived card alone hold a
-- number, they belong together. Numbers held more than once stay unlinked and are refused by
-- the records window until told apart by hand.
UPDATE `zc_ql` q
  JOIN (SELECT `zcbh` FROM `zc_ql` GROUP BY `zcbh` HAVING COUNT(*) = 1) d ON d.`zcbh` = q.`zcbh`
  JOIN (SELECT `zcbh`, MIN(`id`) AS `id` FROM `qlzcinfo` GROUP BY `zcbh` HAVING COUNT(*) = 1) c
    ON c.`zcbh` = q.`zcbh`
SET q.`qlzcinfo_id` = c.`id`
WHERE q.`qlzcinfo_id` IS NULL;

UPDATE schema_version SET version = 9 WHERE version < 9;
