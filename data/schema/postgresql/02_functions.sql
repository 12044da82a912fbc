-- Server functions that turn quantities, numbers and dates into display text, giving the
-- texts the other engines give. The program calls FORMAT; its statements name it
-- format_picture here, as the server's own format() takes other arguments.

-- A number as text without trailing zeros or a bare point.
CREATE OR REPLACE FUNCTION plain_decimal_text(value numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT trim_scale(value)::text $$;

-- A quantity as users read it in a unit: catty/tael text for the catty (unit 5),
-- otherwise a plain number with at most 4 decimals and no trailing zeros.
CREATE OR REPLACE FUNCTION GetFinalQty(qty numeric, unit_id bigint) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    weight numeric := abs(qty);
    whole numeric := floor(abs(qty));
    taels numeric;
    sign text;
    digits integer;
    step numeric;
    rounded numeric;
    rest numeric;
    separator text;
BEGIN
    IF qty IS NULL THEN RETURN NULL; END IF;
    IF unit_id IS NULL OR unit_id <> 5 THEN
        RETURN plain_decimal_text(round(qty, 4));
    END IF;
    taels := (weight - whole) * 16;
    -- The sign goes in front of the catties, or of the taels when there are no whole catties.
    sign := CASE WHEN qty < 0 AND whole <> 0 THEN '-' ELSE '' END;
    IF taels = 0 THEN RETURN sign || whole::text; END IF;
    SELECT RoundLengthQty INTO digits FROM SS_SystemSetting WHERE ID = 1;
    digits := greatest(-6, least(6, coalesce(digits, 0)));
    -- Half to even: truncate, then step up past the half or on an odd last digit.
    step := power(10::numeric, -digits);
    rounded := trunc(taels, digits);
    rest := taels - rounded;
    IF rest * 2 > step OR (rest * 2 = step AND mod(trunc(rounded / step), 2) = 1) THEN
        rounded := rounded + step;
    END IF;
    -- Taels rounded up to a whole catty make one more catty: 12.99 is 13, never 12/16.
    IF rounded >= 16 THEN
        RETURN CASE WHEN qty < 0 THEN '-' ELSE '' END || (whole + 1)::text;
    END IF;
    IF rounded <= 0 THEN RETURN sign || whole::text; END IF;
    SELECT UnitSeparateString INTO separator FROM BC_MeasurementUnit WHERE MeasurementUnitID = 5;
    separator := coalesce(separator, '');
    -- '-0' would read back as 0, so a weight under one catty carries its sign on the taels.
    IF qty < 0 AND whole = 0 THEN
        RETURN whole::text || separator || '-' || plain_decimal_text(rounded);
    END IF;
    RETURN sign || whole::text || separator || plain_decimal_text(rounded);
END $$;

CREATE OR REPLACE FUNCTION GetFinalQty(qty double precision, unit_id bigint) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT GetFinalQty(qty::numeric, unit_id) $$;

-- The same text after rounding the quantity up to whole units (whole catties for unit 5).
CREATE OR REPLACE FUNCTION GetFinalQtyRoundUp(qty numeric, unit_id bigint) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT GetFinalQty(ceiling(qty), unit_id) $$;

CREATE OR REPLACE FUNCTION GetFinalQtyRoundUp(qty double precision, unit_id bigint) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT GetFinalQty(ceiling(qty::numeric), unit_id) $$;

-- '###,##0': whole number, halves away from zero, thousands separators.
-- 'yyyy/mm/dd': a date. Any other picture: plain text.
CREATE OR REPLACE FUNCTION format_picture(value numeric, picture text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN value IS NULL THEN NULL
                WHEN picture = '###,##0' THEN to_char(round(value, 0), 'FM999,999,999,999,999,990')
                ELSE plain_decimal_text(value) END
$$;

CREATE OR REPLACE FUNCTION format_picture(value double precision, picture text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT format_picture(value::numeric, picture) $$;

CREATE OR REPLACE FUNCTION format_picture(value timestamp, picture text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN lower(picture) = 'yyyy/mm/dd' THEN to_char(value, 'YYYY/MM/DD')
                ELSE to_char(value, 'YYYY-MM-DD HH24:MI:SS') END
$$;

CREATE OR REPLACE FUNCTION format_picture(value text, picture text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN lower(picture) = 'yyyy/mm/dd' AND value ~ '^\d{4}[-/]\d{1,2}[-/]\d{1,2}'
                THEN to_char(to_date(substr(value, 1, 10), 'YYYY-MM-DD'), 'YYYY/MM/DD')
                ELSE value END
$$;

-- The number the last insert on this connection took from an identity column, 0 before any.
CREATE OR REPLACE FUNCTION last_identity() RETURNS bigint
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    RETURN lastval();
EXCEPTION WHEN object_not_in_prerequisite_state THEN
    RETURN 0;
END $$;

-- ROUND of a floating value to a number of decimals, which the server keeps for numeric only.
CREATE OR REPLACE FUNCTION round(value double precision, digits integer) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT round(value::numeric, digits) $$;

-- After rows came in with ids of their own (a copy, a restore), identities go on after the
-- highest id.
CREATE OR REPLACE FUNCTION sync_identities() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    c record;
BEGIN
    FOR c IN SELECT table_name, column_name FROM information_schema.columns
             WHERE table_schema = current_schema() AND is_identity = 'YES' LOOP
        EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), '
                       'COALESCE((SELECT MAX(%I) FROM %I), 0) + 1, false)',
                       c.table_name, c.column_name, c.column_name, c.table_name);
    END LOOP;
END $$;

-- How a text sorts as citext (lower case, in the database's collation), as a plain text:
-- a sort by it lowers each row once instead of both sides of every comparison.
CREATE OR REPLACE FUNCTION order_key(value citext) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT lower(value::text) $$;

-- Any other value sorts as itself.
CREATE OR REPLACE FUNCTION order_key(value anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT value $$;
