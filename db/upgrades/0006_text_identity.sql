-- Two texts that differ in anything but letter case are two values: keys, duplicate tests,
-- lookups and rename cascades tell apart the characters outside the basic plane (rare Chinese
-- characters of names and places, emoji) and trailing blanks, which the former collation
-- weighed alike. Letter case, full-width and half-width forms and the two kana scripts still
-- count as one.
--
-- Values that were two under the former rule but would become one under the new one are
-- refused before anything changes: one of them must be renamed first.

DROP PROCEDURE IF EXISTS `lumora_refuse_merged_texts`;
DROP PROCEDURE IF EXISTS `lumora_convert_text_tables`;

DELIMITER //

CREATE PROCEDURE `lumora_refuse_merged_texts`(IN tbl VARCHAR(64), IN col VARCHAR(64), IN caption VARCHAR(64))
BEGIN
  DECLARE merged TEXT DEFAULT NULL;
  DECLARE message VARCHAR(512);
  IF EXISTS (SELECT 1 FROM information_schema.columns
             WHERE table_schema = DATABASE() AND table_name = tbl AND column_name = col) THEN
    SET @lumora_merged = NULL;
    SET @lumora_sql = CONCAT(
      'SELECT GROUP_CONCAT(g SEPARATOR ''；'') INTO @lumora_merged FROM (',
      'SELECT GROUP_CONCAT(DISTINCT CONCAT(''“'', `', col, '` COLLATE utf8mb4_bin, ''”'') SEPARATOR ''与'') AS g',
      ' FROM `', tbl, '` GROUP BY `', col, '` COLLATE utf8mb4_uca1400_nopad_as_ci',
      ' HAVING COUNT(DISTINCT `', col, '` COLLATE utf8mb4_general_ci) > 1) merged');
    PREPARE stmt FROM @lumora_sql;
    EXECUTE stmt;
    DEALLOCATE PREPARE stmt;
    SET merged = @lumora_merged;
    IF merged IS NOT NULL THEN
      SET message = LEFT(CONCAT(caption, '中的', merged, '将被视为同一个值，请先修改其中之一再升级。'), 500);
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = message;
    END IF;
  END IF;
END//

CREATE PROCEDURE `lumora_convert_text_tables`()
BEGIN
  DECLARE done INT DEFAULT 0;
  DECLARE name VARCHAR(64);
  DECLARE pending CURSOR FOR
    SELECT t.table_name FROM information_schema.tables t
    WHERE t.table_schema = DATABASE() AND t.table_type = 'BASE TABLE'
      AND (t.table_collation <> 'utf8mb4_uca1400_nopad_as_ci'
           OR EXISTS (SELECT 1 FROM information_schema.columns c
                      WHERE c.table_schema = t.table_schema AND c.table_name = t.table_name
                        AND c.collation_name <> 'utf8mb4_uca1400_nopad_as_ci'))
    ORDER BY t.table_name;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  OPEN pending;
  convert_loop: LOOP
    FETCH pending INTO name;
    IF done THEN
      LEAVE convert_loop;
    END IF;
    SET @lumora_sql = CONCAT('ALTER TABLE `', name,
                             '` CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci');
    PREPARE stmt FROM @lumora_sql;
    EXECUTE stmt;
    DEALLOCATE PREPARE stmt;
  END LOOP;
  CLOSE pending;
END//

DELIMITER ;

-- Every text that carries a key or a "not twice" rule.
CALL `lumora_refuse_merged_texts`('zcinfo', 'zcbh', '资产编号');
CALL `lumora_refuse_merged_texts`('bgry', 'ygbh', '员工编号');
CALL `lumora_refuse_merged_texts`('bmfl', 'last_bm', '部门');
CALL `lumora_refuse_merged_texts`('zcfl', 'lb_id', '资产分类代码');
CALL `lumora_refuse_merged_texts`('cfdd_set', 'cfdd', '存放地点');
CALL `lumora_refuse_merged_texts`('syqk_set', 'syqk', '使用情况');
CALL `lumora_refuse_merged_texts`('zcmc_set', 'zcmc', '资产名称');
CALL `lumora_refuse_merged_texts`('zjfs_set', 'zjfs', '增加方式');
CALL `lumora_refuse_merged_texts`('jldw_set', 'jldw', '计量单位');
CALL `lumora_refuse_merged_texts`('qlfs_set', 'qlfs', '清理方式');
CALL `lumora_refuse_merged_texts`('rklx_set', 'rklx', '入库类型');
CALL `lumora_refuse_merged_texts`('cklx_set', 'cklx', '出库类型');
CALL `lumora_refuse_merged_texts`('zdy1', 'zdy1', '自定义类别1');
CALL `lumora_refuse_merged_texts`('zdy2', 'zdy2', '自定义类别2');
CALL `lumora_refuse_merged_texts`('zdy3', 'zdy3', '自定义类别3');
CALL `lumora_refuse_merged_texts`('zdy4', 'zdy4', '自定义类别4');
CALL `lumora_refuse_merged_texts`('dzyhp', 'wpbh', '物品编号');
CALL `lumora_refuse_merged_texts`('gyszl', 'bh', '供应商编号');
CALL `lumora_refuse_merged_texts`('pdd', 'pddh', '盘点单号');
CALL `lumora_refuse_merged_texts`('rkd', 'rkdh', '入库单号');
CALL `lumora_refuse_merged_texts`('ckd', 'ckdh', '出库单号');
CALL `lumora_refuse_merged_texts`('gysyfyt', 'gysbh', '供应商编号');
CALL `lumora_refuse_merged_texts`('operator', 'czy', '操作员');
CALL `lumora_refuse_merged_texts`('number_series_lock', 'series', '编号序列');

ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci;
CALL `lumora_convert_text_tables`();

DROP PROCEDURE `lumora_refuse_merged_texts`;
DROP PROCEDURE `lumora_convert_text_tables`;

UPDATE schema_version SET version = 6 WHERE version < 6;
