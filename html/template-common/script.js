// Gallery page script: draws the thumbnail pages, the item pages and the video player from the
// Gallery object of galdata.js, using the fragments of htmltpl.js.

// The Flash emulator is shipped once with the server site, in ruffle/ at the top of its web folder.
// The site keeps its galleries in photos/ there, so a gallery finds it two folders up; from a
// gallery kept elsewhere the site's top is tried next.
var kFlashPlayerScripts = ["../../ruffle/ruffle.js", "/ruffle/ruffle.js"];

// Replaces every occurrence as plain text; String.replace would read "$" patterns in the value.
function replaceAll(text, placeholder, value) {
    return text.split(placeholder).join(String(value));
}

// Rows and columns below 1 would give pages without items and endless paging.
function galleryRows() {
    return Math.max(1, parseInt(gallery.rows, 10) || 1);
}

function galleryCols() {
    return Math.max(1, parseInt(gallery.cols, 10) || 1);
}

function itemsPerPage() {
    return galleryRows() * galleryCols();
}

/// Returns the value of a parameter of the page address, or the empty text.
function getGETParam(paramName) {
    var address = String(window.location.href);
    var start = address.indexOf("?");
    if (start < 0)
        return "";
    var pieces = address.substring(start + 1).split("&");
    for (var i = 0; i < pieces.length; i++) {
        var parts = pieces[i].split("=");
        if (parts[0] == paramName)
            return parts.length > 1 ? parts[1] : "";
    }
    return "";
}

/// Returns the level to show for the asked one: 1 for none, 2 for one that cannot be shown.
function checkLevel(level) {
    if (isNaN(level) || level < 1)
        return 1;
    if (level > 3)
        return 2;
    if (level == 3 && !gallery.haveBigImg)
        return 2;
    return level;
}

/// Returns the index of the first item with this picture name, or -1.
function findObject(imageFile) {
    for (var i = 0; i < gallery.data.length; i++) {
        if (gallery.data[i].imageFile === imageFile)
            return i;
    }
    return -1;
}

/// Returns the page number used in the links of an item page.
function getPageByObjNum(objectNum) {
    return 1;
}

/// Returns the thumbnail page.
function showLevel1(page, totalPages) {
    var cols = galleryCols();
    var first = (page - 1) * itemsPerPage();
    var last = Math.min(first + itemsPerPage(), gallery.data.length) - 1;
    var rows = "";
    var row = "";
    var cells = 0;
    for (var i = first; i <= last; i++) {
        var item = gallery.data[i];
        var cell = colTpl;
        cell = replaceAll(cell, "_WIDTH_", gallery.swidth);
        cell = replaceAll(cell, "_HEIGHT_", gallery.sheight);
        cell = replaceAll(cell, "_IMAGEFILE_", item.imageFile);
        cell = replaceAll(cell, "_DESCRIPTION_", item.description);
        row += cell;
        cells++;
        if (cells % cols == 0 || i == last) {
            rows += replaceAll(rowTpl, "_ROWCONTENT_", row);
            row = "";
        }
    }
    var text = mainTableTpl;
    text = replaceAll(text, "_GALLERYNAME_", gallery.name);
    text = replaceAll(text, "_TABLECONTENT_", rows);
    text = replaceAll(text, "_PAGENAVIGATOR_", pageNavigator(page, totalPages));
    return text;
}

/// Returns the page of one item: its medium or large picture, or the video player of a clip.
function showLevel2(objNum, level) {
    var obj = gallery.data[objNum];
    var object;
    if (obj.sourceMovie.length > 1) {
        object = videoTpl;
        object = replaceAll(object, "_WIDTH_", gallery.mwidth);
        object = replaceAll(object, "_HEIGHT_", gallery.mheight);
        object = replaceAll(object, "_IMAGEFILE_", obj.imageFile);
        object = replaceAll(object, "_FLASHVIDEO_", obj.flvMovie);
        loadFlashPlayer();
    } else {
        object = imageTpl;
        object = replaceAll(object, "_IMAGEFILE_", obj.imageFile);
        object = replaceAll(object, "_DIR_", level == 3 ? "f" : "w");
        object = replaceAll(object, "_LEVEL_", level == 2 ? "3" : "2");
    }
    var text = objectTpl;
    text = replaceAll(text, "_OBJECTNAVIGATOR_", objectNavigator(objNum, gallery.data.length, level));
    text = replaceAll(text, "_OBJECT_", object);
    text = replaceAll(text, "_LINKTOVIDEO_", linkToVideo(obj));
    text = replaceAll(text, "_DESCRIPTION_", obj.description);
    text = replaceAll(text, "_GALLERYNAME_", gallery.name);
    return text;
}

/// Returns the download link of a clip's copy, or the empty text for a photo.
function linkToVideo(obj) {
    if (obj.sourceMovie == "")
        return "";
    return "<a href=w/" + obj.sourceMovie + " class=blink><u>Download video</u></a><br>";
}

/// Returns the links to the thumbnail pages, or the empty text for fewer than two pages.
function pageNavigator(pageNum, totalPages) {
    if (totalPages < 2)
        return "";
    var text = "<table cellpadding=0 cellspacing=5 border=0 class='tab_color_light'><tr><td class=bbody>";
    if (pageNum > 1)
        text += "<a href='?page=" + (pageNum - 1) + "' class=blink>&lt;&lt;&lt;</a>&nbsp;|&nbsp;";
    for (var k = 1; k <= totalPages; k++) {
        if (k == pageNum)
            text += "<b class=blink>" + k + "</b>&nbsp;|&nbsp;";
        else
            text += "<a href='?page=" + k + "' class=blink><u>" + k + "</u></a>&nbsp;|&nbsp;";
    }
    if (pageNum < totalPages)
        text += "<a href='?page=" + (pageNum + 1) + "' class=blink>&gt;&gt;&gt;</a>";
    text += "</td></tr></table>";
    return text;
}

/// Returns the counter and the previous, up and next links of an item page.
function objectNavigator(imageNum, totalImages, level) {
    var previous = imageNum > 0 ? imageNum - 1 : totalImages - 1;
    var next = imageNum < totalImages - 1 ? imageNum + 1 : 0;
    var page = Math.floor(imageNum / itemsPerPage()) + 1;
    var text = "<table cellpadding=0 cellspacing=0 border=0 class='tab_color_light'><tr><td class=bbody>";
    text += "<font color=black>&nbsp;[" + (imageNum + 1) + "/" + totalImages + "]&nbsp;</font>";
    text += "<a href='?level=" + level + "&obj=" + gallery.data[previous].imageFile +
        "' class=blink>&lt;&lt;&lt;</a>&nbsp;|&nbsp;";
    text += "<a href='?level=" + (level - 1) + "&page=" + page + "&obj=_OBJ_' class=blink>^^^</a>&nbsp;|&nbsp;";
    text += "<a href='?level=" + level + "&obj=" + gallery.data[next].imageFile +
        "' class=blink>&gt;&gt;&gt;</a>&nbsp;|&nbsp;";
    text += "</td></tr></table>";
    return text;
}

// Loads the site's Flash emulator for the player. A page opened from disk cannot run it (the
// emulator's code must come over http), so it shows the player's place without playing.
function loadFlashPlayer() {
    window.RufflePlayer = window.RufflePlayer || {};
    // A first click must reach the player (no splash, no unmute or hardware notice over it), and
    // the addresses in the player's variables ("../w/...") are meant from the player's folder a/.
    window.RufflePlayer.config = Object.assign({
        autoplay: "on",
        unmuteOverlay: "hidden",
        splashScreen: false,
        preferredRenderer: "canvas",
        base: "a/"
    }, window.RufflePlayer.config || {});
    var protocol = window.location.protocol;
    if (protocol != "http:" && protocol != "https:")
        return;
    if (document.getElementById("albavista-flash-player"))
        return;
    loadFlashPlayerScript(0);
}

function loadFlashPlayerScript(candidate) {
    if (candidate >= kFlashPlayerScripts.length)
        return;
    var script = document.createElement("script");
    script.id = "albavista-flash-player";
    // The emulator is UTF-8; without this the browser would read it in the page's UTF-16.
    script.charset = "utf-8";
    script.src = kFlashPlayerScripts[candidate];
    script.onerror = function () {
        script.parentNode.removeChild(script);
        loadFlashPlayerScript(candidate + 1);
    };
    (document.head || document.documentElement).appendChild(script);
}

/// Writes the gallery into the page at the place of the calling script.
function showGallery() {
    // The name comes with its quotes and angle brackets as character references, which the page
    // shows as the characters; the title must show the same characters, not the references.
    var nameDecoder = document.createElement("textarea");
    nameDecoder.innerHTML = gallery.name;
    document.title = nameDecoder.value;
    var page = parseInt(getGETParam("page"), 10);
    var level = parseInt(getGETParam("level"), 10);
    var obj = getGETParam("obj");
    if (isNaN(page) || page < 1)
        page = 1;

    var objectNum = findObject(obj);
    if (objectNum < 0)
        level = 1;
    level = checkLevel(level);

    var totalPages = Math.ceil(gallery.data.length / itemsPerPage());
    if (page > totalPages)
        page = Math.max(1, totalPages);

    var text;
    if (level == 1) {
        text = showLevel1(page, totalPages);
    } else {
        text = showLevel2(objectNum, level);
        page = getPageByObjNum(objectNum);
    }
    // The item's own name stands for obj: text from the address never reaches the page.
    text = replaceAll(text, "_PAGE_", page);
    text = replaceAll(text, "_LEVEL_", level);
    text = replaceAll(text, "_OBJ_", objectNum >= 0 ? gallery.data[objectNum].imageFile : "");
    document.write(text);
}
