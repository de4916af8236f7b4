-- A consumables category name names one category only: items carry their category by name, so
-- two workstations adding or renaming to the same name at once cannot both succeed. Names that
-- are already held twice are refused before anything changes: one of them must be renamed first.

DROP PROCEDURE IF EXISTS `lumora_refuse_repeated_category_names`;

DELIMITER //

CREATE PROCEDURE `lumora_refuse_repeated_category_names`()
BEGIN
  DECLARE repeated TEXT DEFAULT NULL;
  DECLARE message VARCHAR(512);
  IF NOT EXISTS (SELECT 1 FROM information_schema.statistics
                 WHERE table_schema = DATABASE() AND table_name = 'dzyhpfl'
                   AND index_name = 'uq_dzyhpfl_fl_name') THEN
    SELECT GROUP_CONCAT(CONCAT('“', n, '”') SEPARATOR '、') INTO repeated
    FROM (SELECT MIN(`fl_name`) AS n FROM `dzyhpfl` GROUP BY `fl_name` HAVING COUNT(*) > 1) r;
    IF repeated IS NOT NULL THEN
      SET message = LEFT(CONCAT('物品分类', repeated, '重复，请先修改其中之一再升级。'), 500);
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = message;
    END IF;
  END IF;
END//

DELIMITER ;

CALL `lumora_refuse_repeated_category_names`();
DROP PROCEDURE `lumora_refuse_repeated_category_names`;

CREATE UNIQUE INDEX IF NOT EXISTS `uq_dzyhpfl_fl_name` ON `dzyhpfl` (`fl_name`);

UPDATE schema_version SET version = 8 WHERE version < 8;
