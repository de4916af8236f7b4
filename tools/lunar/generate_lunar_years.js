// Writes the table of lunar years 1900-2100 that LunarDate reads (lunaryeartable.inc).
//
// Months start on the day of the new moon in China's standard time (UTC+8); until 1929 the
// day is that of Beijing's mean solar time (116°25' east), as the calendar then reckoned it.
// The month holding the winter solstice is the eleventh; when thirteen months lie between two
// such months, the first of them without a principal solar term (a multiple of 30 degrees of
// the Sun's apparent longitude) repeats the number of the month before it as a leap month.
//
// Run once with the pinned astronomy-engine; the output is committed, so builds need nothing
// from the registry:
//   npm install --prefix /tmp/lunar-gen astronomy-engine@2.1.19
//   NODE_PATH=/tmp/lunar-gen/node_modules node tools/lunar/generate_lunar_years.js \
//       > client/common/core/lunaryeartable.inc
'use strict';
const Astronomy = require('astronomy-engine');

const PINNED_VERSION = '2.1.19';
const FIRST_YEAR = 1900;
const LAST_YEAR = 2100;
const DAY_MS = 86400000;
const CHINA_OFFSET_MS = 8 * 3600000;
// Until 1929 the calendar was reckoned in Beijing's mean solar time (116°25' east).
const BEIJING_OFFSET_MS = (7 * 3600 + 45 * 60 + 40) * 1000;
const STANDARD_TIME_FROM = Date.UTC(1928, 11, 31, 16);
// Instants this close to a midnight are listed in the output: the clock correction of the
// distant past and future (delta T) is uncertain by about this much.
const NEAR_MIDNIGHT_MS = 2 * 60000;
const nearMidnight = [];

// Days since 1970-01-01 of the China day an instant falls on.
function chinaDay(time, what) {
    const ms = time.date.getTime();
    const local = ms + (ms < STANDARD_TIME_FROM ? BEIJING_OFFSET_MS : CHINA_OFFSET_MS);
    const intoDay = ((local % DAY_MS) + DAY_MS) % DAY_MS;
    if (what && (intoDay < NEAR_MIDNIGHT_MS || DAY_MS - intoDay < NEAR_MIDNIGHT_MS))
        nearMidnight.push(what + ' ' + new Date(local).toISOString().slice(0, 19).replace('T', ' '));
    return Math.floor(local / DAY_MS);
}

function dayText(day) {
    return new Date(day * DAY_MS).toISOString().slice(0, 10);
}

// The China day of the winter solstice of a Gregorian year.
function winterSolstice(year) {
    return chinaDay(Astronomy.Seasons(year).dec_solstice);
}

// China days of new moons from a little before `fromDay` to a little after `toDay`.
function newMoons(fromDay, toDay) {
    const days = [];
    let t = Astronomy.MakeTime(new Date((fromDay - 35) * DAY_MS));
    for (;;) {
        const moon = Astronomy.SearchMoonPhase(0, t, 40);
        const day = chinaDay(moon, 'new moon');
        if (day > toDay + 35)
            break;
        days.push(day);
        t = moon.AddDays(20);
    }
    return days;
}

// China days of the principal terms between two days.
function principalTerms(fromDay, toDay) {
    const days = [];
    let t = Astronomy.MakeTime(new Date((fromDay - 40) * DAY_MS));
    const sun = Astronomy.SunPosition(t);
    let longitude = (Math.floor(sun.elon / 30) + 1) * 30;
    for (;;) {
        const term = Astronomy.SearchSunLongitude(longitude % 360, t, 40);
        const day = chinaDay(term, 'principal term');
        if (day > toDay + 40)
            break;
        days.push(day);
        t = term.AddDays(1);
        longitude += 30;
    }
    return days;
}

// Every month from the eleventh month of FIRST_YEAR - 1 on: {start, number, leap}.
function months() {
    const solstices = [];
    for (let y = FIRST_YEAR - 1; y <= LAST_YEAR + 1; ++y)
        solstices.push(winterSolstice(y));
    const moons = newMoons(solstices[0], solstices[solstices.length - 1]);
    const terms = principalTerms(solstices[0], solstices[solstices.length - 1]);
    // The month holding a day: the last new moon on or before it.
    const monthStartOf = day => moons.filter(m => m <= day).pop();
    const result = [];
    for (let i = 0; i + 1 < solstices.length; ++i) {
        const first = moons.indexOf(monthStartOf(solstices[i]));
        const next = moons.indexOf(monthStartOf(solstices[i + 1]));
        const count = next - first;
        if (count !== 12 && count !== 13)
            throw new Error('unexpected count of months: ' + count);
        let leapIndex = -1;
        if (count === 13) {
            for (let k = 0; k < count; ++k) {
                const start = moons[first + k];
                const end = moons[first + k + 1];
                if (!terms.some(d => d >= start && d < end)) {
                    leapIndex = k;
                    break;
                }
            }
            if (leapIndex < 0)
                throw new Error('no month without a principal term after ' + dayText(solstices[i]));
        }
        for (let k = 0; k < count; ++k) {
            const ordinal = leapIndex >= 0 && k >= leapIndex ? k - 1 : k;
            result.push({
                start: moons[first + k],
                number: (10 + ordinal) % 12 + 1,
                leap: k === leapIndex,
            });
        }
    }
    result.push({start: moons[moons.indexOf(monthStartOf(solstices[solstices.length - 1]))], number: 11, leap: false});
    return result;
}

// The package does not export its package.json; read it beside the resolved module.
function engineVersion() {
    const fs = require('fs');
    const path = require('path');
    let dir = path.dirname(require.resolve('astronomy-engine'));
    while (!fs.existsSync(path.join(dir, 'package.json')))
        dir = path.dirname(dir);
    const version = JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8')).version;
    if (version !== PINNED_VERSION)
        throw new Error('astronomy-engine ' + version + ' found, ' + PINNED_VERSION + ' expected');
    return version;
}

function main() {
    const all = months();
    const lines = [];
    for (let i = 0; i < all.length; ++i) {
        const m = all[i];
        if (m.number !== 1 || m.leap)
            continue;
        const year = new Date(m.start * DAY_MS).getUTCFullYear();
        if (year < FIRST_YEAR || year > LAST_YEAR)
            continue;
        let lengths = '';
        let leapMonth = 0;
        let j = i;
        do {
            lengths += all[j + 1].start - all[j].start === 30 ? '1' : '0';
            if (all[j].leap)
                leapMonth = all[j].number;
            ++j;
        } while (!(all[j].number === 1 && !all[j].leap));
        const d = new Date(m.start * DAY_MS);
        lines.push(`    {${year}, ${d.getUTCMonth() + 1}, ${d.getUTCDate()}, ${leapMonth}, "${lengths}"},`);
    }
    if (lines.length !== LAST_YEAR - FIRST_YEAR + 1)
        throw new Error('expected one row per year, got ' + lines.length);
    const version = engineVersion();
    process.stdout.write(
        '// Generated by tools/lunar/generate_lunar_years.js (astronomy-engine ' + version + '); do not edit.\n' +
        '// Lunar year, Gregorian month and day of its first day, its leap month (0: none), and the\n' +
        '// length of each month in order, the leap month in its place: 1 = 30 days, 0 = 29 days.\n' +
        nearMidnight.map(n => '// Within two minutes of midnight, China time: ' + n + '\n').join('') +
        lines.join('\n') + '\n');
}

main();
