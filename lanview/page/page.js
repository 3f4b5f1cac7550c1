// The night on a phone: the program sends the whole page's data on every change through
// server-sent events; where the stream is not to be had, the page asks every second and the
// program answers "not modified" until something changed. Every name and number goes into
// the document as text, never as markup.
"use strict";

(function () {
    const SVG = "http://www.w3.org/2000/svg";
    let etag = null;
    let poller = null;

    function node(tag, className, text) {
        const element = document.createElement(tag);
        if (className)
            element.className = className;
        if (text !== undefined && text !== null)
            element.textContent = text;
        return element;
    }

    function svg(tag, attributes) {
        const element = document.createElementNS(SVG, tag);
        for (const [key, value] of Object.entries(attributes))
            element.setAttribute(key, String(value));
        return element;
    }

    function yenCell(yen) {
        if (!yen)
            return node("td", "num", "");
        return node("td", yen.negative ? "num negative" : "num", yen.text);
    }

    function headRow(cells) {
        const row = node("tr");
        for (const [text, numeric] of cells)
            row.appendChild(node("th", numeric ? "num" : "", text));
        return row;
    }

    function section(id, title) {
        const element = document.getElementById(id);
        element.replaceChildren(node("h2", "", title));
        return element;
    }

    function standings(data) {
        const labels = data.labels;
        const element = section("standings", labels.standings);
        const table = node("table");
        table.appendChild(headRow([["", false], [labels.name, false], [labels.balance, true],
                                   [labels.played, true]]));
        let rank = 0;
        data.standings.forEach((player, index) => {
            // Equal balances share a place.
            const before = data.standings[index - 1];
            if (!before || !before.balance || !player.balance ||
                before.balance.value !== player.balance.value)
                rank = index + 1;
            const row = node("tr");
            row.appendChild(node("td", "rank", player.balance ? String(rank) : ""));
            row.appendChild(node("td", "name", player.name));
            row.appendChild(yenCell(player.balance));
            row.appendChild(node("td", "num played", String(player.played)));
            table.appendChild(row);
        });
        element.appendChild(table);
    }

    function latest(data) {
        const element = section("latest", data.labels.latest);
        if (data.hanchans.length === 0) {
            element.appendChild(node("p", "note", data.labels.noHanchans));
            return;
        }
        for (const hanchan of data.hanchans) {
            const block = node("div", "hanchan");
            block.appendChild(node("h3", "", hanchan.title));
            const table = node("table");
            for (const score of hanchan.scores) {
                const row = node("tr");
                row.appendChild(node("td", "name", score.name));
                row.appendChild(node("td", score.negative ? "num negative" : "num", score.score));
                table.appendChild(row);
            }
            block.appendChild(table);
            element.appendChild(block);
        }
    }

    function settlement(data) {
        const labels = data.labels;
        const settle = data.settlement;
        const element = section("settlement", labels.settlement);
        // Without chips or a fee the standings show the same balances already.
        if (settle.columns && settle.rows.length > 0) {
            const table = node("table");
            const heads = [[labels.name, false], [labels.balance, true]];
            if (settle.columns)
                heads.push([labels.chips, true], [labels.fee, true], [labels.total, true]);
            table.appendChild(headRow(heads));
            for (const player of settle.rows) {
                const row = node("tr");
                row.appendChild(node("td", "name", player.name));
                row.appendChild(yenCell(player.balance));
                if (settle.columns) {
                    row.appendChild(yenCell(player.chips));
                    row.appendChild(yenCell(player.fee));
                    row.appendChild(yenCell(player.total));
                }
                table.appendChild(row);
            }
            element.appendChild(table);
        }
        if (settle.payments.length === 0) {
            element.appendChild(node("p", "note", labels.noPayments));
        } else {
            const list = node("ul", "payments");
            for (const payment of settle.payments) {
                const item = node("li", "", payment.from + " → " + payment.to + " ");
                item.appendChild(node("span", "yen", payment.yen));
                list.appendChild(item);
            }
            element.appendChild(list);
        }
        if (settle.feeTotal)
            element.appendChild(node("p", "note", labels.fee + ": " + settle.feeTotal));
        if (settle.unallocated)
            element.appendChild(node("p", "note", settle.unallocated));
    }

    function chart(data) {
        const element = section("chart", data.labels.chart);
        const series = data.chart.series;
        const steps = data.chart.hanchans;
        if (series.length === 0 || steps === 0) {
            element.appendChild(node("p", "note", data.labels.noHanchans));
            return;
        }
        const width = 360, height = 220, left = 56, right = 8, top = 10, bottom = 20;
        const high = data.chart.high, low = data.chart.low;
        const x = (step) => left + (width - left - right) * step / steps;
        const y = (value) => top + (height - top - bottom) * (high - value) / (high - low);
        const picture = svg("svg", {viewBox: `0 0 ${width} ${height}`, class: "chart",
                                    role: "img"});
        picture.appendChild(svg("line", {x1: left, y1: top, x2: left, y2: height - bottom,
                                         class: "axis"}));
        picture.appendChild(svg("line", {x1: left, y1: y(0), x2: width - right, y2: y(0),
                                         class: "zero"}));
        // The highest point, 0 and the lowest, labelled in the program's yen.
        [high, 0, low].forEach((value, k) => {
            const label = svg("text", {x: left - 4, y: y(value) + 4, "text-anchor": "end"});
            label.textContent = data.chart.labels[k];
            picture.appendChild(label);
        });
        const last = svg("text", {x: width - right, y: height - 5, "text-anchor": "end"});
        last.textContent = String(steps);
        picture.appendChild(last);
        for (const line of series) {
            const points = line.points.map((value, step) => `${x(step)},${y(value)}`);
            picture.appendChild(svg("polyline", {points: points.join(" "),
                                                 class: "p" + ((line.player - 1) % 6 + 1)}));
        }
        element.appendChild(picture);
        const legend = node("div", "legend");
        for (const line of series)
            legend.appendChild(node("span", "p" + ((line.player - 1) % 6 + 1), line.name));
        element.appendChild(legend);
    }

    function season(data) {
        const labels = data.labels;
        const element = section("season", data.season.title);
        if (data.season.players.length === 0) {
            element.appendChild(node("p", "note", labels.noHanchans));
            return;
        }
        const table = node("table");
        const heads = [[labels.name, false], [labels.nights, true], [labels.played, true],
                       [labels.balance, true]];
        if (data.season.totals)
            heads.push([labels.total, true]);
        table.appendChild(headRow(heads));
        for (const player of data.season.players) {
            const row = node("tr");
            row.appendChild(node("td", "name", player.name));
            row.appendChild(node("td", "num", String(player.nights)));
            row.appendChild(node("td", "num", String(player.hanchans)));
            row.appendChild(yenCell(player.balance));
            if (data.season.totals)
                row.appendChild(yenCell(player.total));
            table.appendChild(row);
        }
        element.appendChild(table);
    }

    function status(live, labels) {
        const element = document.getElementById("status");
        element.className = live ? "live" : "waiting";
        if (labels)
            element.textContent = live ? labels.live : labels.offline;
    }

    let lastLabels = null;
    function show(data) {
        lastLabels = data.labels;
        document.documentElement.lang = data.lang;
        document.title = data.labels.title;
        document.getElementById("title").textContent = data.labels.title;
        document.body.dataset.version = String(data.version);
        standings(data);
        latest(data);
        settlement(data);
        chart(data);
        season(data);
        status(true, data.labels);
    }

    function poll() {
        const headers = etag ? {"If-None-Match": etag} : {};
        fetch("data.json", {headers: headers, cache: "no-store"})
            .then((response) => {
                if (response.status === 304) {
                    status(true, lastLabels);
                    return null;
                }
                if (!response.ok)
                    throw new Error(String(response.status));
                etag = response.headers.get("ETag");
                return response.json();
            })
            .then((data) => {
                if (data)
                    show(data);
            })
            .catch(() => status(false, lastLabels));
    }

    function startPolling() {
        if (poller === null) {
            poller = setInterval(poll, 1000);
            poll();
        }
    }

    function stopPolling() {
        if (poller !== null) {
            clearInterval(poller);
            poller = null;
        }
    }

    if (typeof EventSource === "function") {
        const source = new EventSource("events");
        source.onmessage = (event) => {
            stopPolling();
            show(JSON.parse(event.data));
        };
        // While the stream is away (the program restarting), the page asks by itself; the
        // browser reconnects the stream meanwhile.
        source.onerror = () => {
            status(false, lastLabels);
            startPolling();
        };
    } else {
        startPolling();
    }
})();
