// Draws the handwriting of a OneNote page: every canvas with a "data-inkml-src" attribute gets the
// InkML document that attribute names (a file beside this page) drawn into it at 150 dots per inch.
// Traces may be written with explicit values, first differences (') or second differences (");
// the X and Y channels count in the units the trace format gives (himetric when none is named).
(function () {
    "use strict";

    var DOTS_PER_INCH = 150;
    var UNITS_PER_INCH = { himetric: 2540, mm: 25.4, cm: 2.54, in: 1, pt: 72, px: 96 };

    function childrenNamed(node, name) {
        var found = [];
        var all = node.getElementsByTagName("*");
        for (var i = 0; i < all.length; i++) {
            if (all[i].localName === name) {
                found.push(all[i]);
            }
        }
        return found;
    }

    function readBrushes(doc) {
        var brushes = {};
        childrenNamed(doc, "brush").forEach(function (brush) {
            var id = brush.getAttribute("xml:id") || brush.getAttribute("id");
            var entry = { color: "#000000", width: 0.05, widthUnits: "cm", transparency: 0 };
            childrenNamed(brush, "brushProperty").forEach(function (property) {
                var name = property.getAttribute("name");
                var value = property.getAttribute("value");
                if (name === "color") {
                    entry.color = value;
                } else if (name === "width") {
                    entry.width = parseFloat(value);
                    entry.widthUnits = property.getAttribute("units") || "cm";
                } else if (name === "transparency") {
                    entry.transparency = parseFloat(value) / 255;
                }
            });
            if (id) {
                brushes[id] = entry;
            }
        });
        return brushes;
    }

    function channelUnits(doc) {
        var units = "himetric";
        childrenNamed(doc, "channel").forEach(function (channel) {
            if (channel.getAttribute("name") === "X" && channel.getAttribute("units")) {
                units = channel.getAttribute("units");
            }
        });
        return UNITS_PER_INCH[units] || UNITS_PER_INCH.himetric;
    }

    // The points of one trace: [[x, y], ...] in channel units.
    function readTrace(text) {
        var points = [];
        var last = [0, 0];
        var velocity = [0, 0];
        var mode = [null, null];
        text.split(",").forEach(function (part) {
            var tokens = part.trim().match(/[!'"]?-?[0-9.]+/g);
            if (!tokens || tokens.length < 2) {
                return;
            }
            var point = [0, 0];
            for (var c = 0; c < 2; c++) {
                var token = tokens[c];
                var prefix = token.charAt(0);
                if (prefix === "!" || prefix === "'" || prefix === '"') {
                    mode[c] = prefix;
                    token = token.substring(1);
                }
                var value = parseFloat(token);
                if (mode[c] === "'") {
                    velocity[c] = value;
                    point[c] = last[c] + value;
                } else if (mode[c] === '"') {
                    velocity[c] = velocity[c] + value;
                    point[c] = last[c] + velocity[c];
                } else {
                    velocity[c] = value - last[c];
                    point[c] = value;
                }
            }
            last = point;
            points.push(point);
        });
        return points;
    }

    function draw(canvas, doc) {
        var context = canvas.getContext("2d");
        var scale = DOTS_PER_INCH / channelUnits(doc);
        var brushes = readBrushes(doc);
        context.lineCap = "round";
        context.lineJoin = "round";
        childrenNamed(doc, "trace").forEach(function (trace) {
            var brushRef = (trace.getAttribute("brushRef") || "").replace(/^#/, "");
            var brush = brushes[brushRef] || { color: "#000000", width: 0.05, widthUnits: "cm", transparency: 0 };
            var points = readTrace(trace.textContent || "");
            if (points.length === 0) {
                return;
            }
            context.strokeStyle = brush.color;
            context.globalAlpha = 1 - brush.transparency;
            context.lineWidth = Math.max(1, brush.width / (UNITS_PER_INCH[brush.widthUnits] || 2.54) * DOTS_PER_INCH);
            context.beginPath();
            context.moveTo(points[0][0] * scale, points[0][1] * scale);
            for (var i = 1; i < points.length; i++) {
                context.lineTo(points[i][0] * scale, points[i][1] * scale);
            }
            if (points.length === 1) {
                context.lineTo(points[0][0] * scale + 0.5, points[0][1] * scale + 0.5);
            }
            context.stroke();
        });
    }

    function load(canvas) {
        var request = new XMLHttpRequest();
        request.onload = function () {
            var text = request.responseText;
            // A fragment cut out of its page may have lost the declaration of its prefix.
            if (text.indexOf("xmlns:inkml") < 0) {
                text = text.replace("<inkml:ink", "<inkml:ink xmlns:inkml=\"http://www.w3.org/2003/InkML\"");
            }
            var doc = new DOMParser().parseFromString(text, "application/xml");
            draw(canvas, doc);
            document.title = "drawn";
        };
        request.open("GET", canvas.getAttribute("data-inkml-src"));
        request.overrideMimeType("text/xml");
        request.send();
    }

    document.addEventListener("DOMContentLoaded", function () {
        var canvases = document.querySelectorAll("canvas[data-inkml-src]");
        for (var i = 0; i < canvases.length; i++) {
            load(canvases[i]);
        }
    });
}());
