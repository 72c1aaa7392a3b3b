// The gallery's video player: shows a clip's preview picture and plays its Flash video on a click.
import flash.Lib;
import flash.display.Loader;
import flash.display.Sprite;
import flash.display.StageAlign;
import flash.display.StageScaleMode;
import flash.events.Event;
import flash.events.IOErrorEvent;
import flash.events.MouseEvent;
import flash.events.NetStatusEvent;
import flash.media.Video;
import flash.net.NetConnection;
import flash.net.NetStream;
import flash.net.URLRequest;

/// The page passes the flashvars `width`, `height` (the medium box), `file` (the video) and
/// `image` (the preview picture). The first click plays, later clicks pause and resume; at the
/// end of the video the preview picture comes back and the next click plays from the start.
class MediaPlayer extends Sprite {
	var m_width:Int;
	var m_height:Int;
	var m_file:String;
	var m_picture:Loader;
	var m_video:Video;
	var m_stream:NetStream;
	var m_playing:Bool = false;
	var m_paused:Bool = false;

	static function main() {
		Lib.current.stage.scaleMode = StageScaleMode.NO_SCALE;
		Lib.current.stage.align = StageAlign.TOP_LEFT;
		Lib.current.addChild(new MediaPlayer(Lib.current.loaderInfo.parameters));
	}

	function new(flashvars:Dynamic) {
		super();
		m_width = SizeOf(flashvars.width, Lib.current.stage.stageWidth);
		m_height = SizeOf(flashvars.height, Lib.current.stage.stageHeight);
		m_file = flashvars.file;

		// A filled rectangle over the whole player takes the clicks, wherever they land.
		graphics.beginFill(0x000000, 1.0);
		graphics.drawRect(0, 0, m_width, m_height);
		graphics.endFill();
		buttonMode = true;

		m_video = new Video(m_width, m_height);
		m_video.visible = false;
		addChild(m_video);

		m_picture = new Loader();
		m_picture.contentLoaderInfo.addEventListener(Event.COMPLETE, CentrePicture);
		// A missing picture leaves the player black; the video still plays.
		m_picture.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(_) {});
		if (flashvars.image != null && flashvars.image != "")
			m_picture.load(new URLRequest(flashvars.image));
		addChild(m_picture);

		addEventListener(MouseEvent.CLICK, OnClick);
	}

	static function SizeOf(value:Dynamic, fallback:Int):Int {
		var size = value == null ? null : Std.parseInt(Std.string(value));
		return (size == null || size <= 0) ? fallback : size;
	}

	// The medium picture fills the box in one direction only; the other is centred.
	function CentrePicture(_:Event) {
		m_picture.x = Math.round((m_width - m_picture.content.width) / 2);
		m_picture.y = Math.round((m_height - m_picture.content.height) / 2);
	}

	function OnClick(_:MouseEvent) {
		if (m_file == null || m_file == "")
			return;
		if (!m_playing) {
			Play();
		} else if (m_paused) {
			m_stream.resume();
			m_paused = false;
		} else {
			m_stream.pause();
			m_paused = true;
		}
	}

	function Play() {
		if (m_stream == null) {
			var connection = new NetConnection();
			connection.connect(null);
			m_stream = new NetStream(connection);
			// Without a client the stream reports its metadata callbacks as errors.
			m_stream.client = {onMetaData: function(_) {}, onCuePoint: function(_) {}};
			m_stream.addEventListener(NetStatusEvent.NET_STATUS, OnStatus);
			m_stream.addEventListener(IOErrorEvent.IO_ERROR, function(_) {});
			m_video.attachNetStream(m_stream);
		}
		m_picture.visible = false;
		m_video.visible = true;
		m_playing = true;
		m_paused = false;
		m_stream.play(m_file);
	}

	function OnStatus(event:NetStatusEvent) {
		var code:String = event.info.code;
		if (code == "NetStream.Play.Stop" || code == "NetStream.Play.StreamNotFound") {
			m_playing = false;
			m_paused = false;
			m_video.visible = false;
			m_picture.visible = true;
		}
	}
}
